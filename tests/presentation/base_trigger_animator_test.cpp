/*
 * Checks the clip lengths that a trigger animator reports, using a two-state controller in a
 * headless game. Play fires the trigger, a frame lets the state machine change state, and the
 * lengths then follow the clip now playing. The second test covers an object that has no Animator.
 */
#include "presentation/base_trigger_animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "presentation/single_trigger_animator.h"
#include "tests/support/headless_game.h"

namespace {

// "Idle" (1 s) until "play" fires, then "Reset" (2.5 s) and back.
engine::AnimatorControllerPtr ResetController() {
  auto c = std::make_shared<engine::AnimatorController>("Reset");
  c->AddTrigger("play");
  c->AddState("Idle", engine::MakeClip("idle", 1.f, true));
  c->AddState("Reset", engine::MakeClip("reset", 2.5f));
  c->AddTransition("Idle", "Reset").When(engine::AnimatorConditionMode::If, "play");
  // Leaves after one full pass of the clip, so Reset lasts its whole 2.5 s.
  c->AddTransition("Reset", "Idle").ExitTime(1.f);
  return c;
}

}  // namespace

TEST(BaseTriggerAnimator, DurationsAreThoseOfTheClipsTheFirstLayerPlaysNow) {
  test_support::HeadlessGame game({.step = 0.25f});
  auto& [world, platform, log] = game;
  engine::GameObject* go = engine::CreateGameObject("Ship");
  go->AddComponent<engine::Animator>()->SetController(ResetController());
  auto* trigger = go->AddComponent<SingleTriggerAnimator>();
  ASSERT_TRUE(trigger->animator);
  EXPECT_FLOAT_EQ(trigger->Duration("idle"), 1.f);
  EXPECT_FLOAT_EQ(trigger->Duration("reset"), 0.f);  // not playing
  EXPECT_FLOAT_EQ(trigger->TotalDuration(), 1.f);
  trigger->Play();
  // The new state is read only after this step; from then on "idle" no longer plays and its
  // duration drops from 1 to 0.
  platform.Step();
  EXPECT_FLOAT_EQ(trigger->Duration("reset"), 2.5f);
  EXPECT_FLOAT_EQ(trigger->TotalDuration(), 2.5f);
  EXPECT_FLOAT_EQ(trigger->Duration("idle"), 0.f);
}

TEST(BaseTriggerAnimator, WithoutAStateMachineEverythingIsZero) {
  test_support::HeadlessGame game;
  auto* trigger = engine::CreateGameObject("Bare")->AddComponent<SingleTriggerAnimator>();
  // With no Animator to receive the trigger, Play has to return quietly, and both durations read
  // 0.
  trigger->Play();
  EXPECT_FLOAT_EQ(trigger->Duration("idle"), 0.f);
  EXPECT_FLOAT_EQ(trigger->TotalDuration(), 0.f);
}
