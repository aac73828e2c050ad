#include "engine/gameobject.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

// Whether an object is active in the hierarchy is remembered between changes: every change of
// activity or parenthood above it must show at once.
TEST(GameObject, ActiveInHierarchyFollowsEveryChangeAboveIt) {
  World world;
  GameObject* a = CreateGameObject("A");
  GameObject* b = CreateGameObject("B", a->transform());
  GameObject* c = CreateGameObject("C", b->transform());
  GameObject* off = CreateGameObject("Off");
  off->SetActive(false);
  EXPECT_TRUE(c->activeInHierarchy());

  a->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_FALSE(b->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());

  b->transform()->SetParent(off->transform());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(a->activeInHierarchy());
  b->transform()->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());

  // Created under an inactive parent, and that parent switched on.
  GameObject* d = CreateGameObject("D", off->transform());
  EXPECT_FALSE(d->activeInHierarchy());
  off->SetActive(true);
  EXPECT_TRUE(d->activeInHierarchy());

  // Taken out of an inactive parent as it is destroyed.
  c->transform()->SetParent(off->transform());
  off->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  DestroyImmediate(c);
  EXPECT_FALSE(off->activeInHierarchy());
  EXPECT_TRUE(b->activeInHierarchy());
}

namespace {
class Probe : public Component {};
}  // namespace

// A component keeps its object's transform beside it: it must be that object's, however and
// whenever the component came, and none for a component on no object.
TEST(GameObject, EveryComponentReadsItsObjectsTransform) {
  World world;
  GameObject* parent = CreateGameObject("Parent");
  GameObject* go = CreateGameObject("Child", parent->transform());
  Probe* early = go->AddComponent<Probe>();
  go->transform()->SetParent(nullptr);
  Probe* late = go->AddComponent<Probe>();
  GameObject* built =
      Instantiate(Template{"Built", [](GameObject& root) {
                             root.AddComponent<Probe>();
                             CreateGameObject("Inner", root.transform())->AddComponent<Probe>();
                           }});
  EXPECT_EQ(go->transform()->transform(), go->transform());
  EXPECT_EQ(early->transform(), go->transform());
  EXPECT_EQ(late->transform(), go->transform());
  EXPECT_EQ(built->GetComponent<Probe>()->transform(), built->transform());
  GameObject* inner = built->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(inner->GetComponent<Probe>()->transform(), inner->transform());
  Probe loose;
  EXPECT_EQ(loose.transform(), nullptr);
}
