#include "presentation/audio_manager_source.h"

#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/engine.h"
#include "tests/presentation/audio_test_support.h"

namespace {

// Shows whether the frame walk passes the source by.
class WatchedSource : public AudioManagerSource {
 public:
  bool Resting() const { return updateQuiet(); }
};

struct AudioManagerSourceTest : ::testing::Test {
  audio_test::AudioWorld w;

  WatchedSource* Make(const char* name, bool voice) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetActive(false);
    auto* s = go->AddComponent<WatchedSource>();
    s->isVoiceAudioSource = voice;
    go->SetActive(true);
    return s;
  }
};

}  // namespace

TEST_F(AudioManagerSourceTest, AnIdleSourceRestsAndEveryPathThatGivesItWorkWakesIt) {
  WatchedSource* s = Make("Fx", false);
  w.platform.RunFrames(1);
  EXPECT_TRUE(s->Resting());

  // A delayed, faded play counts its delay and fade, then ends with its clip.
  int started = 0;
  s->Play(audio_test::Clip("Ding", 0.5f), 0.8f, 0.25f, 0.5f, [&] { ++started; });
  EXPECT_FALSE(s->Resting());
  w.platform.RunFrames(1);
  EXPECT_EQ(started, 1);
  w.platform.RunFrames(1);
  EXPECT_FLOAT_EQ(s->audioSource->volume(), 0.8f);
  EXPECT_TRUE(s->IsPlaying());
  w.platform.RunFrames(3);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->Resting());

  // Borrowed without a play: its delay still counts down and starts the engine source.
  s->audioSource->SetClip(audio_test::Clip("Held", 5.f));
  s->startDelay = 0.25f;
  s->StartExternalControl();
  EXPECT_FALSE(s->Resting());
  w.platform.RunFrames(2);
  EXPECT_TRUE(s->audioSource->isPlaying());
  s->StopExternalControl();
  s->Stop();
  EXPECT_TRUE(s->Resting());

  // Marked as playing by its owner: it watches its engine source until that stops.
  s->SetIsPlaying(true);
  EXPECT_FALSE(s->Resting());
  w.platform.RunFrames(1);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(s->Resting());

  // A play without a clip has nothing to do.
  s->Play(nullptr, 1.f, 0.f, 0.f, nullptr);
  EXPECT_TRUE(s->Resting());
}

TEST_F(AudioManagerSourceTest, AVoiceSourceKeepsWatchingItsEngineSource) {
  WatchedSource* voice = Make("Narrator", true);
  w.platform.RunFrames(2);
  EXPECT_FALSE(voice->Resting());
  // Started directly on the engine source, it counts as playing from the next frame.
  voice->audioSource->SetClip(audio_test::Clip("Line", 5.f));
  voice->audioSource->Play();
  EXPECT_FALSE(voice->IsPlaying());
  w.platform.RunFrames(1);
  EXPECT_TRUE(voice->IsPlaying());
}
