/*
 * Checks when a trigger component changes an animator's "play" bool and when it switches the
 * animator on or off. SetUp builds one object with both components, and each test calls Play or
 * Stop, steps quarter-second frames and reads the bool and the enabled flag. The bool follows a
 * call at once, while the switch comes two frames later.
 */
#include "presentation/simple_trigger_animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class SimpleTriggerAnimatorTest : public test_support::HeadlessGameTest {
 protected:
  SimpleTriggerAnimatorTest() : HeadlessGameTest({.step = 0.25f}) {}
  void SetUp() override {
    auto c = std::make_shared<engine::AnimatorController>("Lock");
    c->AddBool("play");
    c->AddState("Closed", engine::MakeClip("closed", 1.f, true));
    go = engine::CreateGameObject("Lock");
    go->SetActive(false);
    animator = go->AddComponent<engine::Animator>();
    animator->SetController(c);
    // The animator starts switched off, so when a test later finds it on, the component under test
    // must have done it.
    animator->SetEnabled(false);
    lock = go->AddComponent<SimpleTriggerAnimator>();
    lock->doChangeEnabled = true;
    go->SetActive(true);
  }

  engine::GameObject* go = nullptr;
  engine::Animator* animator = nullptr;
  SimpleTriggerAnimator* lock = nullptr;
};

}  // namespace

TEST_F(SimpleTriggerAnimatorTest, PlaySetsTheBoolAtOnceAndSwitchesTheStateMachineOnTwoFramesLater) {
  lock->Play();
  EXPECT_TRUE(animator->GetBool("play"));
  EXPECT_FALSE(animator->enabled());
  platform.Step();
  EXPECT_FALSE(animator->enabled());
  platform.Step();
  EXPECT_TRUE(animator->enabled());
}

TEST_F(SimpleTriggerAnimatorTest, StopRightAfterPlayEndsFalseAndSwitchedOff) {
  lock->Play();
  lock->Stop();
  EXPECT_FALSE(animator->GetBool("play"));
  // Three frames outlast the two-frame wait, so a switch-on still pending from Play would show
  // here.
  platform.RunFrames(3);
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(animator->GetBool("play"));
}

TEST_F(SimpleTriggerAnimatorTest, AStopLetsTheStateMachineRunOnForTwoFrames) {
  lock->Play();
  platform.RunFrames(2);
  lock->Stop();
  platform.Step();
  EXPECT_TRUE(animator->enabled());
  // The first frame after Stop still finds the animator running; the second completes the wait and
  // switches it off.
  platform.Step();
  EXPECT_FALSE(animator->enabled());
}

TEST_F(SimpleTriggerAnimatorTest, OnAnInactiveObjectOnlyTheBoolChanges) {
  go->SetActive(false);
  lock->Play();
  EXPECT_TRUE(animator->GetBool("play"));
  platform.RunFrames(3);
  EXPECT_FALSE(animator->enabled());
}

TEST_F(SimpleTriggerAnimatorTest, WithoutChangeEnabledTheStateMachineIsLeftAsItIs) {
  lock->doChangeEnabled = false;
  lock->Play();
  platform.RunFrames(3);
  EXPECT_TRUE(animator->GetBool("play"));
  EXPECT_FALSE(animator->enabled());
}
