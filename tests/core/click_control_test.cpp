/*
 * Taps the screen through scripted touches and checks when a ClickControl raises its event. A
 * press counts only if the button's collider is the first thing under the touch, so the fixture
 * sets up a main camera, a collider and a fixed screen size before any tap.
 */
#include "core/click_control.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "tests/support/headless_game.h"

namespace {

class Listener : public engine::Component {
 public:
  int clicks = 0;
  void OnClicked() { ++clicks; }
};

class ClickControlTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    // Fixes the pixel coordinates: with 1920 by 1080 the centre is (960, 540), where the button at
    // the origin appears to a camera on the z axis.
    engine::Screen::SetSize(1920, 1080);
    auto* cam = engine::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>();
    auto* button = engine::CreateGameObject("Button");
    button->AddComponent<engine::BoxCollider>();
    click = button->AddComponent<ClickControl>();
    listener = engine::CreateGameObject("Listener")->AddComponent<Listener>();
  }
  // Press and release fall on consecutive frames, and three frames are run so both are handled
  // before the caller checks its counts.
  void Tap(engine::Vector2 at) {
    uint64_t f = platform.nextFrame();
    platform.input().Press(f, at);
    platform.input().Release(f + 1);
    platform.RunFrames(3);
  }

  ClickControl* click = nullptr;
  Listener* listener = nullptr;
};

}  // namespace

TEST_F(ClickControlTest, PressOnItsOwnObjectRaisesOnce) {
  click->AddCallback(listener, &Listener::OnClicked);
  int lambdaClicks = 0;
  // A lambda has no method to be matched by, so the returned id is what removes it later.
  engine::HandlerId id = click->AddCallback(nullptr, [&] { ++lambdaClicks; });
  Tap({960, 540});
  EXPECT_EQ(listener->clicks, 1);
  EXPECT_EQ(lambdaClicks, 1);
  Tap({100, 100});  // beside the button
  EXPECT_EQ(listener->clicks, 1);

  click->RemoveCallback(id);
  click->RemoveCallback(listener, &Listener::OnClicked);
  Tap({960, 540});
  EXPECT_EQ(listener->clicks, 1);
  EXPECT_EQ(lambdaClicks, 1);
}

TEST_F(ClickControlTest, SomethingInFrontTakesThePress) {
  click->AddCallback(listener, &Listener::OnClicked);
  auto* cover = engine::CreateGameObject("Cover");
  // At z = -2 the cover lies between the camera at -10 and the button at 0, on the same line of
  // sight.
  cover->transform()->SetPosition({0, 0, -2});
  cover->AddComponent<engine::BoxCollider>();
  Tap({960, 540});
  EXPECT_EQ(listener->clicks, 0);
}

TEST_F(ClickControlTest, DestroyedSubscribersAreSkipped) {
  click->AddCallback(listener, &Listener::OnClicked);
  engine::Destroy(listener->gameObject());
  // Lets the destruction complete before the tap; the listener never unsubscribes itself.
  platform.RunFrames(1);
  Tap({960, 540});  // nothing to call, nothing to crash
  EXPECT_TRUE(click->clickedEvent.Empty());
}
