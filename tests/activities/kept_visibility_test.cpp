#include "activities/kept_visibility.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"

namespace {

// A renderer that, as it is switched on, puts a label (switched off) beside itself: the switch
// must still reach the label, as the search for labels comes after the renderers.
class LabellingRenderer : public engine::MeshRenderer {
 public:
  bool armed = false;

 protected:
  void OnEnable() override {
    if (armed && !gameObject()->GetComponent<engine::Label>())
      gameObject()->AddComponent<engine::Label>()->SetEnabled(false);
  }
};

// A marker with an arrow under it (inactive), a stray object beside them, and every kind a
// switch sets.
struct Marker {
  engine::GameObject* root = engine::CreateGameObject("Marker");
  engine::GameObject* arrow = engine::CreateGameObject("Arrow", root->transform());
  engine::GameObject* stray = engine::CreateGameObject("Stray");
  Marker() {
    root->AddComponent<engine::MeshRenderer>();
    root->AddComponent<engine::BoxCollider>();
    arrow->AddComponent<engine::Image>();
    arrow->AddComponent<engine::Label>();
    arrow->SetActive(false);
    stray->AddComponent<engine::MeshRenderer>();
  }
};

// Every part a switch of `go` sets, as the switch finds them now.
std::vector<engine::Component*> PartsUnder(engine::GameObject* go) {
  std::vector<engine::Component*> parts;
  for (auto* c : go->GetComponentsInChildren<engine::Renderer>(true)) parts.push_back(c);
  for (auto* c : go->GetComponentsInChildren<engine::Collider>(true)) parts.push_back(c);
  for (auto* c : go->GetComponentsInChildren<engine::Image>(true)) parts.push_back(c);
  for (auto* c : go->GetComponentsInChildren<engine::Label>(true)) parts.push_back(c);
  return parts;
}

}  // namespace

// Parts are kept between switches: whatever comes, goes or moves under the object in between, or
// is switched some other way, the next switch sets exactly what the plain switch would set.
TEST(KeptVisibility, ASwitchSetsWhatThePlainSwitchSetsWhateverChangedBetween) {
  struct Case {
    const char* what;
    std::function<void(Marker&)> change;
  };
  const Case cases[] = {
      {"nothing", [](Marker&) {}},
      {"a part switched by another",
       [](Marker& m) { m.arrow->GetComponent<engine::Image>()->SetEnabled(false); }},
      {"a part added", [](Marker& m) { m.arrow->AddComponent<engine::SphereCollider>(); }},
      {"an object made under it",
       [](Marker& m) {
         engine::CreateGameObject("Tip", m.arrow->transform())->AddComponent<engine::Label>();
       }},
      {"an object moved in",
       [](Marker& m) { m.stray->transform()->SetParent(m.root->transform()); }},
      {"an object moved out", [](Marker& m) { m.arrow->transform()->SetParent(nullptr); }},
      {"a part destroyed",
       [](Marker& m) { engine::DestroyImmediate(m.root->GetComponent<engine::BoxCollider>()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    Marker marker;
    KeptVisibility kept;
    kept.Set(marker.root, true);
    EXPECT_TRUE(kept.Already(marker.root, true));
    EXPECT_FALSE(kept.Already(marker.root, false));
    c.change(marker);
    bool allShown = true;
    for (engine::Component* p : PartsUnder(marker.root)) allShown = allShown && p->enabled();
    EXPECT_EQ(kept.Already(marker.root, true), allShown);
    // New parts start switched on: one the switch left out would stay on.
    kept.Set(marker.root, false);
    for (engine::Component* p : PartsUnder(marker.root)) EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(kept.Already(marker.root, false));
    if (!marker.stray->transform()->parent()) {
      EXPECT_TRUE(marker.stray->GetComponent<engine::MeshRenderer>()->enabled());
    }
    if (!marker.arrow->transform()->parent()) {
      for (engine::Component* p : PartsUnder(marker.arrow)) EXPECT_TRUE(p->enabled());
    }
    kept.Set(marker.root, true);
    for (engine::Component* p : PartsUnder(marker.root)) EXPECT_TRUE(p->enabled());
  }
}

// A part switched on may change the subtree before the later kinds are searched for: the kept
// switch picks that up as the plain one does.
TEST(KeptVisibility, APartThatChangesTheSubtreeAsItIsSwitchedIsFollowed) {
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "plain");
    engine::World world;
    engine::HeadlessPlatform platform(world);
    engine::GameObject* root = engine::CreateGameObject("Root");
    auto* renderer = root->AddComponent<LabellingRenderer>();
    KeptVisibility visibility;
    visibility.Set(root, false);  // parts taken before the label exists
    renderer->armed = true;
    ASSERT_EQ(root->GetComponent<engine::Label>(), nullptr);
    if (kept)
      visibility.Set(root, true);
    else
      GameObjectExtensions::SetVisibility(root, true);
    engine::Label* label = root->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(label->enabled());
    GameObjectExtensions::SetVisibility(root, false);
    EXPECT_FALSE(label->enabled());
    if (kept) {
      label->SetEnabled(true);
      visibility.Set(root, false);
      EXPECT_FALSE(label->enabled());
    }
  }
}

// One switch handed another object (the field it reads set again) with nothing changed anywhere
// in between sets that object's parts, not the ones it kept.
TEST(KeptVisibility, AnotherObjectGetsItsOwnParts) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  Marker first, second;
  KeptVisibility visibility;
  visibility.Set(first.root, false);
  EXPECT_FALSE(visibility.Already(second.root, false));
  visibility.Set(second.root, false);
  for (engine::Component* p : PartsUnder(second.root)) EXPECT_FALSE(p->enabled());
  visibility.Set(first.root, true);
  for (engine::Component* p : PartsUnder(first.root)) EXPECT_TRUE(p->enabled());
  for (engine::Component* p : PartsUnder(second.root)) EXPECT_FALSE(p->enabled());
}
