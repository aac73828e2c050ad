/*
 * Raises SceneReady in a headless game and checks when the background's intro begins and whether
 * the guide then looks back. The fixture builds an animator and a BackgroundAnimator for each
 * test; the tests raise the event, advance simulated frames and read the controller's bool, the
 * pending invokes and the guide's rig. The look-back test creates the rig and the guide's manager
 * before raising the event.
 */
#include "presentation/background_animator.h"

#include <gtest/gtest.h>

#include <memory>

#include "character_rig_test_support.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/support/headless_game.h"

namespace {

class BackgroundAnimatorTest : public test_support::HeadlessGameTest {
 protected:
  // A quarter-second step is exact in binary, so four frames land on the 1 s delay without
  // rounding.
  BackgroundAnimatorTest() : HeadlessGameTest({.step = 0.25f}) {}
  void SetUp() override {
    auto c = std::make_shared<engine::AnimatorController>("Background");
    c->AddBool("playIntro");
    c->AddState("Still", engine::MakeClip("still", 1.f, true));
    engine::GameObject* go = engine::CreateGameObject("Background");
    go->AddComponent<engine::Animator>()->SetController(c);
    background = go->AddComponent<BackgroundAnimator>();
    background->startIntroDelay = 1.f;
    background->animSpeed = 0.5f;
  }
  bool Intro() const { return background->animator->GetBool("playIntro"); }

  BackgroundAnimator* background = nullptr;
};

engine::AnimatorControllerPtr LookingBackController() {
  auto c = std::make_shared<engine::AnimatorController>("Quorin");
  c->AddTrigger("forceIdle");
  c->AddBool("TTLookBack");
  c->AddState("Idle", engine::MakeClip("idle", 1.f, true));
  return c;
}

}  // namespace

TEST_F(BackgroundAnimatorTest, SceneReadyPlaysTheIntroAfterItsDelayWhileTheGuideLooksBack) {
  rig_test::Rig rig = rig_test::MakeRig("Quorin", true, LookingBackController());
  QuorinAnimationManager::Instance();
  EventManager::SceneEvents().SceneReady();
  // Three frames make 0.75 s, one frame short of the delay.
  platform.RunFrames(3);
  EXPECT_FALSE(Intro());
  platform.Step();  // 1 s
  EXPECT_TRUE(Intro());
  EXPECT_FLOAT_EQ(background->animator->speed(), 0.5f);
  EXPECT_TRUE(background->IsInvoking("LookBack"));
  platform.RunSeconds(1.f);  // 0.5 s later he turns round
  EXPECT_TRUE(rig.body->GetBool("TTLookBack"));
  EXPECT_TRUE(background->IsInvoking("StopLookingBack"));
  platform.RunSeconds(3.f);
  EXPECT_FALSE(rig.body->GetBool("TTLookBack"));
}

TEST_F(BackgroundAnimatorTest, WithoutTheGuidesDirectorTheIntroPlaysAlone) {
  EventManager::SceneEvents().SceneReady();
  platform.RunSeconds(1.f);
  EXPECT_TRUE(Intro());
  EXPECT_FALSE(background->IsInvoking("LookBack"));
}

TEST_F(BackgroundAnimatorTest, ADisabledBackgroundDoesNotHearSceneReady) {
  background->SetEnabled(false);
  EventManager::SceneEvents().SceneReady();
  // Twice the intro delay, so an intro that was merely late would show here.
  platform.RunSeconds(2.f);
  EXPECT_FALSE(Intro());
}
