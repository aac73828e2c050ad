#include "presentation/interactive_object.h"

#include <gtest/gtest.h>

#include "core/component_provider.h"
#include "core/touch_input.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "tests/presentation/audio_test_support.h"

namespace {

// A prop that counts its actions besides playing its sound.
class CountingProp : public InteractiveObject {
 public:
  int actions = 0;
  void TriggerInteration() override {
    ++actions;
    InteractiveObject::TriggerInteration();
  }
};

// A main camera looking at one box-shaped prop, the shared router, and the audio service with
// the prop's sound; quarter-second frames.
struct PropRoom : ::testing::Test {
  audio_test::AudioWorld w;
  engine::Camera* camera = nullptr;
  CountingProp* prop = nullptr;

  PropRoom() {
    engine::Screen::SetSize(1920, 1080);
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* services = engine::CreateGameObject("Services");
    services->AddComponent<TouchInput>();
    services->AddComponent<ComponentProvider>();
    w.MakeService([](AudioManager& a) { a.globalAudioClips = {audio_test::Clip("Boing", 0.5f)}; });
    engine::GameObject* go = engine::CreateGameObject("Prop");
    go->AddComponent<engine::BoxCollider>()->size = {2, 2, 1};
    prop = go->AddComponent<CountingProp>();
    prop->audioIdToTrigger = "Boing";
    w.platform.RunFrames(1);  // the router and the prop start
  }

  // A press and release on the prop (two frames).
  void Tap() {
    const engine::Vector3 s = camera->WorldToScreenPoint(prop->transform()->position());
    w.platform.input().Press(w.platform.nextFrame(), {s.x, s.y});
    w.platform.input().Release(w.platform.nextFrame() + 1);
    w.platform.RunFrames(2);
  }
};

}  // namespace

TEST_F(PropRoom, ATapPlaysTheSoundAndASecondTapWithinTheCooldownDoesNothing) {
  Tap();
  EXPECT_EQ(prop->actions, 1);
  EXPECT_EQ(w.Played(), std::vector<std::string>{"Boing"});
  Tap();  // half a second after the first
  EXPECT_EQ(prop->actions, 1);
  w.platform.RunSeconds(0.5f);
  Tap();  // 1.5 s after the first
  EXPECT_EQ(prop->actions, 2);
}

TEST_F(PropRoom, APropWithoutASoundStillCoolsDown) {
  prop->audioIdToTrigger.clear();
  prop->OnInteractedWith();
  EXPECT_EQ(prop->actions, 1);
  EXPECT_TRUE(w.Played().empty());
  EXPECT_FLOAT_EQ(prop->cooldownTimer, 1.f);
  prop->OnInteractedWith();
  EXPECT_EQ(prop->actions, 1);
  w.platform.RunSeconds(1.f);
  prop->OnInteractedWith();
  EXPECT_EQ(prop->actions, 2);
}

TEST_F(PropRoom, EveryTapAfterARestStartsAFreshCooldown) {
  w.platform.RunSeconds(3.f);  // long at rest
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    prop->OnInteractedWith();
    EXPECT_EQ(prop->actions, 2 * round - 1);
    w.platform.RunSeconds(0.5f);
    prop->OnInteractedWith();  // within the cool-down
    EXPECT_EQ(prop->actions, 2 * round - 1);
    w.platform.RunSeconds(0.75f);
    prop->OnInteractedWith();  // after it
    EXPECT_EQ(prop->actions, 2 * round);
    w.platform.RunSeconds(2.f);
  }
}
