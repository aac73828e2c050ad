#include "activities/drag_rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "clock_test_support.h"
#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "core/touch_input.h"
#include "core/vector_extensions.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/physics.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

class DragRotateTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0.f, 0.f, -10.f});
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* routerGo = engine::CreateGameObject("TouchRouter");
    router = routerGo->AddComponent<TouchInput>();
    routerGo->AddComponent<ComponentProvider>();
  }
  // An object turned to face the camera, with a collider along its twelve o'clock arm.
  template <class D>
  D* MakeDial(const char* name) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->center = {0.f, 1.5f, 0.f};
    box->size = {0.6f, 3.f, 0.05f};
    return go->AddComponent<D>();
  }
  engine::Vector2 ScreenAt(float angle, float radius) const {
    const float a = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 s =
        camera->WorldToScreenPoint({std::sin(a) * radius, std::cos(a) * radius, 0.f});
    return {s.x, s.y};
  }
  float AngleOf(engine::Component* c) const { return c->transform()->eulerAngles().z; }

  engine::Camera* camera = nullptr;
  TouchInput* router = nullptr;
};

}  // namespace

TEST_F(DragRotateTest, CreationNarrowsTheRoutersSwipeDistance) {
  MakeDial<DragRotate>("Hand");
  EXPECT_EQ(router->swipeDistance, 1);
  platform.RunFrames(1);
  EXPECT_FLOAT_EQ(router->dragDistance, 10.f);  // 1 % of 1080 pixels
}

TEST_F(DragRotateTest, TheObjectFollowsTheFingerAroundItsPivot) {
  auto* drag = MakeDial<DragRotate>("Hand");
  std::vector<std::string> calls;
  drag->TouchCallback([&](engine::Vector2) { calls.push_back("touch"); });
  drag->MoveCallback([&](engine::Vector2) { calls.push_back("move"); });
  drag->ReleaseCallback([&](engine::Vector2) { calls.push_back("release"); });
  platform.RunFrames(1);
  const uint64_t f = platform.nextFrame();
  platform.input().Press(f, ScreenAt(0.f, 2.f));
  platform.input().MoveTo(f + 1, ScreenAt(90.f, 2.f));
  platform.input().MoveTo(f + 2, ScreenAt(-135.f, 2.f));
  platform.input().Release(f + 3);
  platform.RunFrames(2);
  EXPECT_NEAR(AngleOf(drag), 90.f, 0.01f);
  platform.RunFrames(2);
  EXPECT_NEAR(AngleOf(drag), 225.f, 0.01f);  // the nine o'clock side reads negative
  EXPECT_EQ(calls, (std::vector<std::string>{"touch", "move", "move", "release"}));
}

TEST_F(DragRotateTest, ATapArrivesAsARelease) {
  auto* drag = MakeDial<DragRotate>("Hand");
  int releases = 0;
  drag->ReleaseCallback([&](engine::Vector2) { ++releases; });
  platform.RunFrames(1);
  const uint64_t f = platform.nextFrame();
  platform.input().Press(f, ScreenAt(5.f, 2.f));
  platform.input().Release(f + 1);
  platform.RunFrames(2);
  EXPECT_EQ(releases, 1);
  EXPECT_NEAR(AngleOf(drag), 5.f, 0.01f);
}

TEST_F(DragRotateTest, DisabledItTakesNoTouchesAndItsColliderIsOff) {
  auto* drag = MakeDial<DragRotate>("Hand");
  drag->SetEnabled(false);
  EXPECT_FALSE(drag->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(router->CheckHasListeners(drag->gameObject()));
  platform.input().Press(platform.nextFrame(), ScreenAt(0.f, 2.f));
  platform.RunFrames(2);
  EXPECT_NEAR(AngleOf(drag), 0.f, 1e-3f);
  drag->SetEnabled(true);
  EXPECT_TRUE(drag->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(router->CheckHasListeners(drag->gameObject()));
}

TEST_F(DragRotateTest, TheMaxSpeedVariantCapsTheTurnAndTurnsItsGhostStraight) {
  auto* drag = MakeDial<DragRotateWithMaxSpeed>("Hand");
  engine::GameObject* ghost = engine::CreateGameObject("Ghost");
  drag->ghostHand = engine::Ref<engine::GameObject>(ghost);
  std::vector<float> asked;
  drag->maxSpeedByDistance = [&](float distance) {
    asked.push_back(distance);
    return 90.f;  // degrees per second
  };
  platform.RunFrames(1);  // one frame of 1/30 s: 3 degrees a step
  drag->UpdateRotation(ScreenAt(90.f, 2.f));
  EXPECT_NEAR(AngleOf(drag), 3.f, 1e-3f);
  EXPECT_NEAR(ghost->transform()->eulerAngles().z, 90.f, 1e-3f);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NEAR(asked[0], 90.f, 1e-3f);
  // The shorter way round: from 3 to -60 turns back through twelve.
  drag->UpdateRotation(ScreenAt(-60.f, 2.f));
  EXPECT_NEAR(AngleOf(drag), 0.f, 1e-3f);
  // Within one step it lands on the finger.
  drag->UpdateRotation(ScreenAt(2.f, 2.f));
  EXPECT_NEAR(AngleOf(drag), 2.f, 1e-3f);
}

namespace {

// Reads the finger's angle as the drag does.
class ProbedDrag : public DragRotate {
 public:
  using DragRotate::TargetAngle;
};

}  // namespace

// The finger's angle is read around wherever the pivot is now, exactly as a fresh reading of the
// object's place gives it, whatever moved since the last reading.
TEST_F(DragRotateTest, TheFingersAngleIsReadAroundThePivotWhereverItMovedSince) {
  engine::GameObject* top = engine::CreateGameObject("Clock");
  engine::GameObject* face = engine::CreateGameObject("Face", top->transform());
  engine::GameObject* elsewhere = engine::CreateGameObject("Elsewhere");
  elsewhere->transform()->SetLocalPosition({-1.f, 0.5f, 0.f});
  auto* drag = MakeDial<ProbedDrag>("Hand");
  engine::Transform* hand = drag->transform();
  hand->SetParent(face->transform());
  platform.RunFrames(1);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"its own turn", [&] { GameObjectExtensions::TurnToZ(drag->gameObject(), 40.f); }},
      {"the face moved",
       [&] {
         face->transform()->SetLocalPosition({0.7f, -0.3f, 0.f});
       }},
      {"the clock turned",
       [&] {
         top->transform()->SetLocalEulerAngles({0.f, 0.f, 20.f});
       }},
      {"the clock scaled",
       [&] {
         top->transform()->SetLocalScale({2.f, 2.f, 2.f});
       }},
      {"its own place",
       [&] {
         hand->SetLocalPosition({0.25f, 0.5f, 0.f});
       }},
      {"moved elsewhere", [&] { hand->SetParent(elsewhere->transform()); }},
      {"the new parent moved",
       [&] {
         elsewhere->transform()->SetLocalPosition({1.f, 1.f, 0.f});
       }},
      {"to the root", [&] { hand->SetParent(nullptr); }},
      {"placed at the root",
       [&] {
         hand->SetPosition({-0.5f, 0.f, 0.f});
       }},
  };
  const engine::Vector2 finger = ScreenAt(60.f, 2.f);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    drag->TargetAngle(finger);  // read before the change
    step.change();
    const engine::Vector3 local =
        GameObjectExtensions::GetScreenToLocalPosition(drag->gameObject(), camera, finger);
    const float fresh = VectorExtensions::AngleFromUp({local.x, local.y});
    const float read = drag->TargetAngle(finger);
    EXPECT_EQ(std::memcmp(&read, &fresh, sizeof read), 0) << read << " " << fresh;
  }
}
