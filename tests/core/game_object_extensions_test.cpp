/*
 * Exercises the helpers that place, turn, find, show, fade and interpolate game objects. Most
 * tests build a small hierarchy, call a helper and read the objects back. The interpolation tests
 * run frames of 0.25 s and turn on one rule: a single object interpolates at a time, and the slot
 * must become free however a run ends. They gather the callbacks' arguments to see which run
 * reported what.
 */
#include "core/game_object_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Has no behaviour of its own; it is the component whose coroutines carry an interpolation, so
// stopping or destroying it ends the run.
class Owner : public engine::Component {};

// Components that note, by name, each time they are switched off.
std::vector<std::string>* g_switchedOff = nullptr;
template <class Base>
class Noting : public Base {
 public:
  std::string note;

 protected:
  // Components may also be disabled during teardown, when the test's vector is gone. The null
  // check then makes this do nothing.
  void OnDisable() override {
    if (g_switchedOff) g_switchedOff->push_back(note);
  }
};
template <class Base>
Noting<Base>* AddNoting(GameObject* go, std::string note) {
  auto* c = go->AddComponent<Noting<Base>>();
  c->note = std::move(note);
  return c;
}

class GameObjectExtensionsTest : public test_support::HeadlessGameTest {
 protected:
  // With this step a 0.5 s interpolation needs two frames of time, so the three frames run below
  // are enough to finish it.
  GameObjectExtensionsTest() : HeadlessGameTest({.step = 0.25f}) {}
};

}  // namespace

TEST_F(GameObjectExtensionsTest, ScreenToWorldAtTheObjectsDepth) {
  engine::Screen::SetSize(1000, 500);
  auto* camGo = engine::CreateGameObject("Cam");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  cam->fieldOfView = 90;
  auto* obj = engine::CreateGameObject("Hand");
  obj->transform()->SetPosition({1, 2, 5});  // 15 in front of the camera

  // At a depth of 15 a 90 degree field of view reaches 15 * tan(45) = 15 up from the centre, and
  // the 2:1 screen doubles that to 30 sideways. The corner pixel therefore maps to (30, 15) at the
  // object's own z of 5.
  Vector3 w = GameObjectExtensions::GetScreenToWorldPosition(obj, cam, {1000, 500});
  ExpectNear(w, {30, 15, 5});
  // The same point relative to the object: (30, 15, 5) less (1, 2, 5) is (29, 13, 0).
  ExpectNear(GameObjectExtensions::GetScreenToLocalPosition(obj, cam, {1000, 500}), {29, 13, 0});
  ExpectNear(GameObjectExtensions::GetScreenToWorldPosition(obj, cam, {500, 250}), {0, 0, 5});

  // A missing camera gives the zero vector and a log line instead of a crash.
  ExpectNear(GameObjectExtensions::GetScreenToWorldPosition(obj, nullptr, {1, 1}), {});
  EXPECT_TRUE(log->Contains(
      "GameObjectExtensions: GetScreenToWorldPosition needs a game object and a camera"));
}

TEST_F(GameObjectExtensionsTest, TurningAndDialPlacement) {
  auto* parent = engine::CreateGameObject("Face");
  parent->transform()->SetEulerAngles({0, 0, 30});
  auto* hand = engine::CreateGameObject("Hand", parent->transform());
  hand->transform()->SetLocalPosition({0, 0, -0.5f});

  // Angles are measured from straight up towards the right, so a vector along x means 90 degrees.
  // SetPositionByAngle below uses the same measure.
  GameObjectExtensions::TurnToZ(hand, Vector2{1, 0});
  EXPECT_NEAR(hand->transform()->eulerAngles().z, 90.f, 1e-3f);
  GameObjectExtensions::TurnToZ(hand, 45.f);
  EXPECT_NEAR(hand->transform()->eulerAngles().z, 45.f, 1e-3f);
  // The parent is turned by 30, so a world angle of 45 leaves 15 locally. In the same way, the
  // local 20 set below reads as 50 in the world.
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 15.f, 1e-3f);
  GameObjectExtensions::TurnToLocalZ(hand, 10.f);
  EXPECT_NEAR(hand->transform()->localEulerAngles().z, 10.f, 1e-3f);
  GameObjectExtensions::TurnToLocalZ(hand->transform(), 20.f);
  EXPECT_NEAR(hand->transform()->eulerAngles().z, 50.f, 1e-3f);

  GameObjectExtensions::SetPositionByAngle(hand, 90.f, 2.f);
  // At 90 degrees and radius 2 the hand lies at (2, 0). Its local z of -0.5 is kept, so its depth
  // relative to the face does not change.
  ExpectNear(hand->transform()->localPosition(), {2, 0, -0.5f});
  GameObjectExtensions::SetPositionByAngle(hand, 180.f, 1.f);
  ExpectNear(hand->transform()->localPosition(), {0, -1, -0.5f});
}

TEST_F(GameObjectExtensionsTest, PathAndComponentAtPath) {
  auto* root = engine::CreateGameObject("Room");
  auto* shelf = engine::CreateGameObject("Shelf", root->transform());
  auto* book = engine::CreateGameObject("Book", shelf->transform());
  auto* renderer = book->AddComponent<engine::MeshRenderer>();
  EXPECT_EQ(GameObjectExtensions::GetPath(book), "Room/Shelf/Book");
  EXPECT_EQ(GameObjectExtensions::GetPath(root), "Room");
  // The path starts below the given root and leaves out the root's own name. Asking for the base
  // type Renderer finds the MeshRenderer, while a missing object and a missing component both give
  // null.
  EXPECT_EQ(GameObjectExtensions::GetComponentAtPath<engine::Renderer>(root, "Shelf/Book"),
            renderer);
  EXPECT_EQ(GameObjectExtensions::GetComponentAtPath<engine::Renderer>(root, "Shelf/Lamp"),
            nullptr);
  EXPECT_EQ(GameObjectExtensions::GetComponentAtPath<engine::Collider>(root, "Shelf/Book"),
            nullptr);
  EXPECT_EQ(GameObjectExtensions::GetPath(nullptr), "");
  EXPECT_TRUE(log->Contains("GameObjectExtensions: GetPath needs a game object"));
}

TEST_F(GameObjectExtensionsTest, VisibilitySwitchesEverythingBeneathWithoutDeactivating) {
  auto* root = engine::CreateGameObject("Button");
  auto* r = root->AddComponent<engine::MeshRenderer>();
  auto* child = engine::CreateGameObject("Label", root->transform());
  auto* label = child->AddComponent<engine::Label>();
  auto* icon = child->AddComponent<engine::Image>();
  auto* hitArea = child->AddComponent<engine::UIElement>();  // neither image nor label
  auto* hidden = engine::CreateGameObject("Hidden", child->transform());
  auto* col = hidden->AddComponent<engine::BoxCollider>();
  // The collider sits on an inactive object, so the checks also show that the helper reaches
  // inactive descendants.
  hidden->SetActive(false);

  GameObjectExtensions::SetVisibility(root, false);
  EXPECT_FALSE(r->enabled());
  EXPECT_FALSE(label->enabled());
  EXPECT_FALSE(icon->enabled());
  EXPECT_FALSE(col->enabled());
  EXPECT_TRUE(hitArea->enabled());
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(child->activeSelf());

  GameObjectExtensions::SetVisibility(root, true);
  EXPECT_TRUE(r->enabled() && label->enabled() && icon->enabled() && col->enabled());

  GameObjectExtensions::SetColliderEnabled(root, false);
  EXPECT_FALSE(col->enabled());
  EXPECT_TRUE(r->enabled());
}

// Everything of one kind is switched before the next kind (renderers, colliders, images, labels),
// each kind in hierarchy order: self, then the children depth first.
TEST_F(GameObjectExtensionsTest, VisibilitySwitchesKindByKindInHierarchyOrder) {
  std::vector<std::string> order;
  g_switchedOff = &order;
  auto* root = engine::CreateGameObject("Root");
  // The label is added first yet must be switched off after the renderers, colliders and images,
  // so the order of adding cannot explain the result. The plain component and the bare graphic
  // belong to none of the four kinds and must not appear.
  AddNoting<engine::Label>(root, "label 1");
  AddNoting<engine::MeshRenderer>(root, "renderer 1");
  auto* child = engine::CreateGameObject("Child", root->transform());
  AddNoting<engine::BoxCollider>(child, "collider 1");
  AddNoting<engine::Image>(child, "image 1");
  AddNoting<engine::Component>(child, "plain");
  AddNoting<engine::MeshRenderer>(child, "renderer 2");
  auto* grandchild = engine::CreateGameObject("Grandchild", child->transform());
  AddNoting<engine::Label>(grandchild, "label 2");
  AddNoting<engine::SphereCollider>(grandchild, "collider 2");
  AddNoting<engine::Image>(grandchild, "image 2");
  auto* sibling = engine::CreateGameObject("Sibling", root->transform());
  AddNoting<engine::Graphic>(sibling, "graphic");
  AddNoting<engine::Image>(sibling, "image 3");

  GameObjectExtensions::SetVisibility(root, false);
  // Unhooked before `order` goes out of scope, because later disabling would otherwise write to a
  // dead vector.
  g_switchedOff = nullptr;
  EXPECT_EQ(order,
            (std::vector<std::string>{"renderer 1", "renderer 2", "collider 1", "collider 2",
                                      "image 1", "image 2", "image 3", "label 1", "label 2"}));
}

TEST_F(GameObjectExtensionsTest, FadeSetsAlphaAndRoundsColourOnOwnCopies) {
  auto shared = std::make_shared<engine::Material>("Hand");
  shared->SetColor("_Color", {0.5f, 0.2f, 0.9f, 1.f});
  auto plain = std::make_shared<engine::Material>("Plain");
  plain->SetFloat("_Glow", 1.f);
  auto* root = engine::CreateGameObject("Hand");
  auto* a = root->AddComponent<engine::MeshRenderer>();
  a->SetSharedMaterial(shared);
  auto* tip = engine::CreateGameObject("Tip", root->transform());
  auto* b = tip->AddComponent<engine::MeshRenderer>();
  b->SetSharedMaterial(shared);
  auto* c =
      engine::CreateGameObject("Glow", root->transform())->AddComponent<engine::MeshRenderer>();
  c->SetSharedMaterial(plain);

  GameObjectExtensions::SetFade(root, 100);
  for (engine::MeshRenderer* m : {a, b}) {
    engine::Color col = m->sharedMaterial()->color();
    EXPECT_FLOAT_EQ(col.a, 100.f / 255.f);
    // Channels are rounded to whole steps of 255: 0.5 gives 127.5 and becomes 128, 0.2 gives 51,
    // and 0.9 gives 229.5 and becomes 230.
    EXPECT_FLOAT_EQ(col.r, 128.f / 255.f);
    EXPECT_FLOAT_EQ(col.g, 51.f / 255.f);
    EXPECT_FLOAT_EQ(col.b, 230.f / 255.f);
  }
  // Both renderers started from this one material; its unchanged colour shows that the fade wrote
  // to copies.
  EXPECT_EQ(shared->color(), (engine::Color{0.5f, 0.2f, 0.9f, 1.f}));
  EXPECT_EQ(c->sharedMaterial(), plain);  // no "_Color": left alone
  EXPECT_FALSE(log->ContainsSubstring("has no colour property"));
}

TEST_F(GameObjectExtensionsTest, OneObjectInterpolationAtATime) {
  auto* owner = engine::CreateGameObject("Owner")->AddComponent<Owner>();
  auto* first = engine::CreateGameObject("Coin");
  auto* second = engine::CreateGameObject("Star");
  std::vector<std::pair<GameObject*, bool>> seen;
  auto record = [&](GameObject* go, float, bool done) { seen.push_back({go, done}); };

  GameObjectExtensions::Interpolate(first, owner, 0.5f, record, 0.f, 1.f, Interpolator::Linear);
  bool refusedCalled = false;
  // This call interpolates a Vector3 while the first uses a float, so the slot is shared across
  // value types. A refused run is dropped, not queued: its callback is not called even after the
  // first has finished.
  GameObjectExtensions::Interpolate(
      second, owner, 0.5f, [&](GameObject*, Vector3, bool) { refusedCalled = true; }, Vector3{},
      Vector3{1, 1, 1}, Interpolator::Linear);
  EXPECT_TRUE(
      log->Contains("Can't start new Interpolation for Star (GameObject) before current "
                    "one finish"));
  platform.RunFrames(3);
  EXPECT_FALSE(refusedCalled);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (std::pair<GameObject*, bool>{first, true}));
  for (auto& s : seen) EXPECT_EQ(s.first, first);

  // Finished: the slot is free again.
  log->Clear();
  // A duration of zero completes inside the call, so the final step is already recorded although
  // no frame has run.
  GameObjectExtensions::Interpolate(second, owner, 0.f, record, 0.f, 1.f, Interpolator::Smooth);
  EXPECT_EQ(seen.back(), (std::pair<GameObject*, bool>{second, true}));
  EXPECT_FALSE(log->ContainsSubstring("Can't start new Interpolation"));
}

TEST_F(GameObjectExtensionsTest, SlotIsFreedHoweverTheRunEnds) {
  struct Way {
    const char* name;
    std::function<void(Owner*)> end;
  };
  // Each way ends a 10 s run long before its time. The last needs no action, because its owner is
  // made inactive before the run is even requested.
  const Way ways[] = {
      {"stopped", [](Owner* o) { o->StopAllCoroutines(); }},
      {"deactivated", [](Owner* o) { o->gameObject()->SetActive(false); }},
      {"destroyed", [](Owner* o) { engine::Destroy(o->gameObject()); }},
      {"inactive from the start", [](Owner*) {}},
  };
  auto* target = engine::CreateGameObject("Target");
  auto* keeper = engine::CreateGameObject("Keeper")->AddComponent<Owner>();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    auto* owner = engine::CreateGameObject(way.name)->AddComponent<Owner>();
    if (std::string(way.name) == "inactive from the start") owner->gameObject()->SetActive(false);
    GameObjectExtensions::Interpolate(
        target, owner, 10.f, [](GameObject*, float, bool) {}, 0.f, 1.f, Interpolator::Linear);
    platform.RunFrames(1);
    way.end(owner);
    // Gives the ending a frame to take effect before the slot is tried again.
    platform.RunFrames(1);
    log->Clear();
    int calls = 0;
    // The zero-length run on another owner proves that the slot is free, and gives it back at once
    // for the next way.
    GameObjectExtensions::Interpolate(
        target, keeper, 0.f, [&](GameObject*, float, bool) { ++calls; }, 0.f, 1.f,
        Interpolator::Linear);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(log->ContainsSubstring("Can't start new Interpolation"));
  }
}

TEST_F(GameObjectExtensionsTest, StepsReportNoneOnceTheObjectIsGone) {
  auto* owner = engine::CreateGameObject("Owner")->AddComponent<Owner>();
  auto* target = engine::CreateGameObject("Target");
  std::vector<GameObject*> objects;
  GameObjectExtensions::Interpolate(
      target, owner, 1.f, [&](GameObject* go, Vector2, bool) { objects.push_back(go); }, Vector2{},
      Vector2{1, 1}, Interpolator::Smoother);
  engine::Destroy(target);
  platform.RunFrames(2);
  // The routine outlives its target and goes on reporting with null in place of the object, so
  // callbacks must be ready for that. The size check also makes front and back valid to read.
  ASSERT_GE(objects.size(), 2u);
  EXPECT_EQ(objects.front(), target);
  EXPECT_EQ(objects.back(), nullptr);
}

TEST_F(GameObjectExtensionsTest, SlotCountsAsEmptyOnceItsObjectIsGone) {
  auto* owner = engine::CreateGameObject("Owner")->AddComponent<Owner>();
  auto* coin = engine::CreateGameObject("Coin");
  auto* star = engine::CreateGameObject("Star");
  std::vector<GameObject*> oldSteps;
  GameObjectExtensions::Interpolate(
      coin, owner, 10.f, [&](GameObject* go, float, bool) { oldSteps.push_back(go); }, 0.f, 1.f,
      Interpolator::Linear);
  // Only the coin is destroyed. Its 10 s routine lives on the owner and carries on, which sets up
  // two routines that both know the slot.
  engine::Destroy(coin);
  platform.RunFrames(1);  // the old routine keeps running on its live owner

  std::vector<std::pair<GameObject*, bool>> newSteps;
  GameObjectExtensions::Interpolate(
      star, owner, 0.5f,
      [&](GameObject* go, float, bool done) {
        newSteps.push_back({go, done});
      },
      0.f, 1.f, Interpolator::Linear);
  EXPECT_FALSE(log->ContainsSubstring("Can't start new Interpolation"));
  // No frame has run since the call, so the first step must have been reported from inside
  // Interpolate.
  ASSERT_FALSE(newSteps.empty());
  EXPECT_EQ(newSteps.front().first, star);

  // The old routine, still running, neither reports the new object nor frees its slot.
  oldSteps.clear();
  platform.RunFrames(1);
  ASSERT_FALSE(oldSteps.empty());
  for (GameObject* go : oldSteps) EXPECT_EQ(go, nullptr);
  auto* moon = engine::CreateGameObject("Moon");
  GameObjectExtensions::Interpolate(
      moon, owner, 1.f, [](GameObject*, float, bool) {}, 0.f, 1.f, Interpolator::Linear);
  // The refusal shows that the star still holds the slot after the old routine has taken another
  // step.
  EXPECT_TRUE(log->Contains(
      "Can't start new Interpolation for Moon (GameObject) before current one finish"));

  // One frame has already passed since the star's run began, and three more carry it beyond its
  // 0.5 s to the final report.
  platform.RunFrames(3);
  EXPECT_EQ(newSteps.back(), (std::pair<GameObject*, bool>{star, true}));
  for (auto& s : newSteps) EXPECT_EQ(s.first, star);
}
