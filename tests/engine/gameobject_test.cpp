#include "engine/gameobject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/skinned_mesh.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"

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
class GameImage : public Image {};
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

namespace {

// The lookups as plain checked casts over the hierarchy: self first, then the children depth
// first, each object's components in the order they were added.
template <class T>
void CastEveryComponent(GameObject* go, bool includeInactive, std::vector<T*>& out) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (Transform* child : go->transform()->children())
    CastEveryComponent(child->gameObject(), includeInactive, out);
}

template <class T>
void ExpectLookupsAsCasts(const std::vector<GameObject*>& objects, const char* asked) {
  SCOPED_TRACE(asked);
  for (GameObject* go : objects) {
    SCOPED_TRACE(go->name());
    for (bool includeInactive : {false, true}) {
      std::vector<T*> expected;
      CastEveryComponent<T>(go, includeInactive, expected);
      EXPECT_EQ(go->GetComponentsInChildren<T>(includeInactive), expected);
      EXPECT_EQ(go->GetComponentInChildren<T>(includeInactive),
                expected.empty() ? nullptr : expected.front());
    }
    std::vector<T*> own;
    for (auto& c : go->components())
      if (auto* t = dynamic_cast<T*>(c.get())) own.push_back(t);
    EXPECT_EQ(go->GetComponents<T>(), own);
    EXPECT_EQ(go->GetComponent<T>(), own.empty() ? nullptr : own.front());
    T* above = nullptr;
    for (Transform* t = go->transform(); t && !above; t = t->parent())
      for (auto& c : t->gameObject()->components())
        if ((above = dynamic_cast<T*>(c.get()))) break;
    EXPECT_EQ(go->GetComponentInParent<T>(), above);
  }
}

}  // namespace

// Lookups pass over components by their kind bits but find the same components, in the same
// order, as casting each in turn.
TEST(GameObject, LookupsFindWhatCastingEveryComponentFindsInTheSameOrder) {
  World world;
  GameObject* root = CreateGameObject("Root");
  root->AddComponent<Probe>();
  root->AddComponent<Image>();
  root->AddComponent<MeshRenderer>();
  GameObject* a = CreateGameObject("A", root->transform());
  a->AddComponent<Label>();
  a->AddComponent<SkinnedMeshRenderer>();
  a->AddComponent<BoxCollider>();
  a->AddComponent<GameImage>();
  GameObject* off = CreateGameObject("Off", a->transform());
  off->AddComponent<MeshRenderer>();
  off->AddComponent<Image>();
  off->AddComponent<SphereCollider>();
  off->SetActive(false);
  GameObject* under = CreateGameObject("UnderOff", off->transform());
  under->AddComponent<Label>();
  under->AddComponent<Probe>();
  GameObject* b = CreateGameObject("B", root->transform());
  b->AddComponent<UIElement>();
  b->AddComponent<GameImage>();
  b->AddComponent<MeshRenderer>();
  b->AddComponent<BoxCollider>();
  const std::vector<GameObject*> objects = {root, a, off, under, b};

  ExpectLookupsAsCasts<Component>(objects, "Component");
  ExpectLookupsAsCasts<Renderer>(objects, "Renderer");
  ExpectLookupsAsCasts<MeshRenderer>(objects, "MeshRenderer");
  ExpectLookupsAsCasts<SkinnedMeshRenderer>(objects, "SkinnedMeshRenderer");
  ExpectLookupsAsCasts<Collider>(objects, "Collider");
  ExpectLookupsAsCasts<BoxCollider>(objects, "BoxCollider");
  ExpectLookupsAsCasts<UIElement>(objects, "UIElement");
  ExpectLookupsAsCasts<Graphic>(objects, "Graphic");
  ExpectLookupsAsCasts<Image>(objects, "Image");
  ExpectLookupsAsCasts<GameImage>(objects, "GameImage");
  ExpectLookupsAsCasts<Label>(objects, "Label");
  ExpectLookupsAsCasts<Probe>(objects, "Probe");
}

// A watch of subtree shapes may only stand while no subtree anywhere could have changed what a
// search of it finds: every change of components, parents, sibling order or lifetime moves it;
// changes of state that searches do not read leave it standing.
TEST(GameObject, ShapeWatchMovesOnEveryChangeASearchCouldSee) {
  struct Tree {
    GameObject* root = CreateGameObject("Root");
    GameObject* child = CreateGameObject("Child", root->transform());
    GameObject* second = CreateGameObject("Second", root->transform());
    GameObject* stranger = CreateGameObject("Stranger");
    MeshRenderer* mesh = child->AddComponent<MeshRenderer>();
  };
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    bool stands;
    bool pending = false;  // carried out at the end of the frame, which moves the watch again
  };
  const Case cases[] = {
      {"nothing", [](Tree&) {}, true},
      {"activity switched", [](Tree& t) { t.child->SetActive(false); }, true},
      {"component switched off", [](Tree& t) { t.mesh->SetEnabled(false); }, true},
      {"renamed", [](Tree& t) { t.child->SetName("Renamed"); }, true},
      {"moved",
       [](Tree& t) {
         t.child->transform()->SetLocalPosition({1.f, 2.f, 3.f});
       },
       true},
      {"empty object made at the root", [](Tree&) { CreateGameObject("Loose"); }, true},
      {"component added", [](Tree& t) { t.stranger->AddComponent<BoxCollider>(); }, false},
      {"object made under another", [](Tree& t) { CreateGameObject("New", t.child->transform()); },
       false},
      {"object moved under another",
       [](Tree& t) { t.stranger->transform()->SetParent(t.child->transform()); }, false},
      {"object moved to the root", [](Tree& t) { t.second->transform()->SetParent(nullptr); },
       false},
      {"children reordered", [](Tree& t) { t.second->transform()->SetAsFirstSibling(); }, false},
      {"component destroyed now", [](Tree& t) { DestroyImmediate(t.mesh); }, false},
      {"object destroyed now", [](Tree& t) { DestroyImmediate(t.second); }, false},
      {"component's destroy requested", [](Tree& t) { Destroy(t.mesh); }, false, true},
      {"object's destroy requested", [](Tree& t) { Destroy(t.child); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    HeadlessPlatform platform(world);
    Tree tree;
    ShapeWatch watch;
    EXPECT_FALSE(watch.Unchanged());  // nothing seen yet
    watch.Seen();
    EXPECT_TRUE(watch.Unchanged());
    c.change(tree);
    EXPECT_EQ(watch.Unchanged(), c.stands);
    watch.Seen();
    platform.Step();
    EXPECT_EQ(watch.Unchanged(), !c.pending);
    watch.Forget();
    EXPECT_FALSE(watch.Unchanged());
  }
}
