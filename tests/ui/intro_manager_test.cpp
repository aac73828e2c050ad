#include "ui/intro_manager.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/timeline.h"
#include "presentation/audio_listener_manager.h"
#include "presentation/audio_manager_source.h"
#include "presentation/background_music.h"
#include "presentation/general_sound_effects.h"
#include "presentation/intro_bg_music_trigger.h"
#include "presentation/sfx_player.h"
#include "presentation/simple_sound_events.h"
#include "presentation/sound_event_indexed.h"
#include "presentation/sound_trigger_props.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct SoundComponents : ::testing::Test {
  audio_test::AudioWorld w;
  engine::AudioClipPtr ding = audio_test::Clip("Ding", 1.f);

  // A component whose editor data is set before its creation hook runs.
  template <class T, class F>
  T* Make(const char* name, F configure) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetActive(false);
    go->AddComponent<engine::AudioSource>();
    T* c = go->AddComponent<T>();
    configure(*c);
    go->SetActive(true);
    return c;
  }
};

}  // namespace

TEST_F(SoundComponents, IntroMusicStartsOnlyFromHalfASecondIntoTheTimeline) {
  w.MakeService();
  engine::CreateGameObject("BackgroundMusic")->AddComponent<BackgroundMusic>();
  engine::CreateGameObject("Intro")->AddComponent<IntroManager>();
  auto* director = engine::CreateGameObject("Timeline")->AddComponent<engine::PlayableDirector>();
  engine::GameObject* go = engine::CreateGameObject("Trigger");
  go->SetActive(false);
  auto* trigger = go->AddComponent<IntroBGMusicTrigger>();
  trigger->director = director;
  trigger->bgMusic = audio_test::Clip("IntroLoop", 30.f);
  director->time = 0.4;
  go->SetActive(true);
  EXPECT_FALSE(w.log->Contains("IntroManager.StartIntroBGAudioLoop"));
  go->SetActive(false);
  director->time = 0.5;
  go->SetActive(true);
  EXPECT_EQ(BackgroundMusic::Instance()->audioSource->clip(), trigger->bgMusic);
  EXPECT_TRUE(w.log->Contains(
      "AudioManager: ChangeMixerGroupVolumeDecimal [Background] to [1.222]. New decibels [17.76]"));
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(w.log->Count("IntroManager.StartIntroBGAudioLoop"), 2);
}
