/*
 * Drives the guide's acting through clock events alone: releasing a hand queues an animation for
 * the shown time, and touching one sends the guide to idle and stops the sound. The fixture builds
 * the audio service, the rig and the animation manager first, then fills in the character while
 * its object is inactive.
 */
#include "activities/guide_time_of_day_acting.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/presentation/character_rig_test_support.h"

namespace {

float At(int h, int m) { return h * 3600.f + m * 60.f; }

// The guide acts out breakfast from 6:00 to 9:00 and the morning (overlapping) from 8:00 to 11:00.
struct SpecialAnimationsCharacterTest : ::testing::Test {
  SpecialAnimationsCharacterTest() {
    w.MakeService();
    r = rig_test::MakeRig();
    guide =
        engine::CreateGameObject("QuorinAnimationManager")->AddComponent<QuorinAnimationManager>();
    engine::GameObject* go = engine::CreateGameObject("SpecialAnimationsCharacter");
    go->SetActive(false);
    character = go->AddComponent<SpecialAnimationsCharacter>();
    voice = go->AddComponent<engine::AudioSource>();
    voice->SetClip(audio_test::Clip("Hum", 5.f));
    character->audioSource = voice;
    character->animations = {{"wave", 6, 0, 9, 0}, {"Dance", 8, 0, 11, 0}};
    go->SetActive(true);
  }
  // The release event carries no time, so the shown time has to be sent first.
  void Release(float t) {
    EventManager::ClockEvents().UpdateTime(t);
    EventManager::ClockEvents().HandReleased(nullptr);
  }
  audio_test::AudioWorld w;
  rig_test::Rig r;
  QuorinAnimationManager* guide = nullptr;
  SpecialAnimationsCharacter* character = nullptr;
  engine::AudioSource* voice = nullptr;
};

}  // namespace

TEST_F(SpecialAnimationsCharacterTest,
       ReleasingAHandQueuesTheFirstAnimationWhoseWindowHoldsTheTime) {
  Release(At(12, 0));  // outside every window
  EXPECT_FALSE(guide->IsAnimEventInProgress());
  // 8:30 lies in 6:00 to 9:00 and in 8:00 to 11:00; the order of the list decides, so "wave" wins
  // and nothing is queued behind it.
  Release(At(8, 30));  // both windows: only the first
  ASSERT_TRUE(guide->IsAnimEventInProgress());
  EXPECT_EQ(guide->animEventInProgress->EventId, "Dynamic-wave");
  EXPECT_TRUE(guide->animationQueue.empty());
  // Only the second window holds 10:00. No frame has run since, so "wave" is still in progress and
  // the new event waits.
  Release(At(10, 0));
  ASSERT_EQ(guide->animationQueue.size(), 1u);
  EXPECT_EQ(guide->animationQueue.front()->EventId, "Dynamic-Dance");
}

TEST_F(SpecialAnimationsCharacterTest, TouchingAHandPutsTheGuideToIdleAndStopsItsSound) {
  voice->Play();
  EventManager::ClockEvents().HandTouch(nullptr);
  EXPECT_FALSE(voice->isPlaying());
  EXPECT_TRUE(r.body->GetBool("forceIdle"));
}
