/*
 * Checks that activating the music trigger starts the intro loop only once the timeline has
 * reached 0.5 s, by setting the director's time by hand and switching the trigger's object off and
 * on.
 */
#include "ui/intro_manager.h"

#include <gtest/gtest.h>

#include "engine/timeline.h"
#include "presentation/background_music.h"
#include "presentation/intro_bg_music_trigger.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct IntroManagerTest : ::testing::Test {
  audio_test::AudioWorld w;
};

}  // namespace

TEST_F(IntroManagerTest, IntroMusicStartsOnlyFromHalfASecondIntoTheTimeline) {
  w.MakeService();
  engine::CreateGameObject("BackgroundMusic")->AddComponent<BackgroundMusic>();
  engine::CreateGameObject("Intro")->AddComponent<IntroManager>();
  auto* director = engine::CreateGameObject("Timeline")->AddComponent<engine::PlayableDirector>();
  engine::GameObject* go = engine::CreateGameObject("Trigger");
  // Kept inactive until the director and the clip are set, since activation is what makes the
  // trigger look at the time.
  go->SetActive(false);
  auto* trigger = go->AddComponent<IntroBGMusicTrigger>();
  trigger->director = director;
  trigger->bgMusic = audio_test::Clip("IntroLoop", 30.f);
  director->time = 0.4;
  go->SetActive(true);
  EXPECT_FALSE(w.log->Contains("IntroManager.StartIntroBGAudioLoop"));
  go->SetActive(false);
  // Exactly half a second already counts as late enough.
  director->time = 0.5;
  go->SetActive(true);
  EXPECT_EQ(BackgroundMusic::Instance()->audioSource->clip(), trigger->bgMusic);
  EXPECT_TRUE(w.log->Contains(
      "AudioManager: ChangeMixerGroupVolumeDecimal [Background] to [1.222]. New decibels [17.76]"));
  go->SetActive(false);
  go->SetActive(true);
  // Of three activations, the one at 0.4 s logged nothing and the two at 0.5 s logged once each.
  EXPECT_EQ(w.log->Count("IntroManager.StartIntroBGAudioLoop"), 2);
}
