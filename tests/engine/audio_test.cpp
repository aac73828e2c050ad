#include "engine/audio.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/lip_sync.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

struct Audio : test_support::HeadlessGameTest {
  Audio() : HeadlessGameTest({.step = 0.1f}) {}  // ten frames a second keeps the sums readable
  AudioClipPtr oneSecond = std::make_shared<AudioClip>("One", 1.f);
  AudioSource* source = CreateGameObject("Speaker")->AddComponent<AudioSource>();
};

}  // namespace

TEST_F(Audio, SourceClipRunsOutOnGameTimeUnlessLooping) {
  source->SetClip(oneSecond);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  platform.RunFrames(5);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
  platform.RunFrames(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);

  source->SetLoop(true);
  source->Play();
  platform.RunFrames(13);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(Audio, SourceNegativePitchPlaysBackwardsFromTheEnd) {
  source->SetClip(oneSecond);
  source->SetPitch(-2.f);
  source->Play();
  EXPECT_EQ(source->time(), 1.f);
  platform.RunFrames(2);
  EXPECT_NEAR(source->time(), 0.6f, 1e-4f);
  platform.RunFrames(4);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, SourceFollowsTheTimeScaleAndTheListenerPause) {
  source->SetClip(oneSecond);
  Time::SetTimeScale(0.5f);
  source->Play();
  platform.RunFrames(4);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  AudioListener::SetPause(true);
  platform.RunFrames(4);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  AudioListener::SetPause(false);
  platform.RunFrames(2);
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(Audio, SourcePlayDelayedCountsAsPlayingWhileWaiting) {
  source->SetClip(oneSecond);
  source->PlayDelayed(0.35f);
  platform.RunFrames(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);
  platform.RunFrames(1);  // the delay ends 0.05 s into this frame
  EXPECT_NEAR(source->time(), 0.05f, 1e-4f);
}

TEST_F(Audio, SourceStopsOnDisableOnNewClipAndWithoutClip) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());  // nothing to play
  source->SetClip(oneSecond);
  source->Play();
  source->SetClip(std::make_shared<AudioClip>("Other", 2.f));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->SetEnabled(false);
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
  source->SetVolume(1.5f);
  EXPECT_EQ(source->volume(), 1.f);
}

// A source that stops or pauses sleeps through frames; each way of starting it again must wake it.
TEST_F(Audio, SourceWakesAfterStopPauseAndRunningOut) {
  source->SetClip(oneSecond);
  platform.RunFrames(3);  // never played
  source->Play();
  platform.RunFrames(2);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->Pause();
  platform.RunFrames(3);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->UnPause();
  platform.RunFrames(2);
  EXPECT_NEAR(source->time(), 0.4f, 1e-4f);
  source->Stop();
  platform.RunFrames(2);
  source->PlayDelayed(0.1f);
  platform.RunFrames(3);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  platform.RunFrames(10);  // runs out and stops
  EXPECT_FALSE(source->isPlaying());
  source->SetPlayOnAwake(true);
  source->SetEnabled(false);
  source->SetEnabled(true);  // plays on enable
  platform.RunFrames(3);
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

TEST_F(Audio, SourcePlayedByAnEarlierComponentStartsOnTheNextFrame) {
  struct Starter : Component {
    AudioSource* target = nullptr;
    void Update() override {
      if (target) target->Play();
      target = nullptr;
    }
  };
  auto* starter = CreateGameObject("Starter")->AddComponent<Starter>();
  auto* later = CreateGameObject("Later")->AddComponent<AudioSource>();
  later->SetClip(oneSecond);
  platform.RunFrames(1);
  starter->target = later;
  platform.RunFrames(1);  // woken during the walk before its turn: it still waits a frame
  EXPECT_EQ(later->time(), 0.f);
  platform.RunFrames(2);
  EXPECT_NEAR(later->time(), 0.2f, 1e-4f);
}

TEST_F(Audio, MixerExposedParametersAnswerWhetherTheyExist) {
  AudioMixer mixer;
  mixer.ExposeParameter("BackgroundVolume", -10.f);
  float v = 123.f;
  EXPECT_FALSE(mixer.GetFloat("Missing", v));
  EXPECT_EQ(v, 123.f);
  EXPECT_FALSE(mixer.SetFloat("Missing", 1.f));
  EXPECT_TRUE(mixer.GetFloat("BackgroundVolume", v));
  EXPECT_EQ(v, -10.f);
  EXPECT_TRUE(mixer.SetFloat("BackgroundVolume", -3.f));
  EXPECT_TRUE(mixer.GetFloat("BackgroundVolume", v));
  EXPECT_EQ(v, -3.f);
  auto g = mixer.AddGroup("Background");
  mixer.AddGroup("SoundEffect");
  ASSERT_EQ(mixer.FindMatchingGroups("Back").size(), 1u);
  EXPECT_EQ(mixer.FindMatchingGroups("Back")[0], g);
  EXPECT_EQ(mixer.FindMatchingGroups("").size(), 2u);
}

TEST_F(Audio, SnapshotTransitionMovesUnsetParametersOverGameTime) {
  AudioMixer mixer;
  mixer.ExposeParameter("A", -80.f);
  mixer.ExposeParameter("B", 0.f);
  auto playing = mixer.AddSnapshot("GamePlaying");
  playing->SetValue("A", 0.f);
  playing->SetValue("B", -20.f);
  playing->SetValue("Unknown", 5.f);
  mixer.SetFloat("B", -5.f);  // set by script: the snapshot leaves it alone
  playing->TransitionTo(1.f);
  EXPECT_EQ(mixer.currentSnapshot(), playing);
  platform.RunFrames(5);
  float a = 0, b = 0;
  mixer.GetFloat("A", a);
  mixer.GetFloat("B", b);
  EXPECT_NEAR(a, -40.f, 1e-3f);
  EXPECT_EQ(b, -5.f);
  platform.RunFrames(6);
  mixer.GetFloat("A", a);
  EXPECT_EQ(a, 0.f);
  mixer.ClearFloat("B");
  mixer.GetFloat("B", b);
  EXPECT_EQ(b, -20.f);
  EXPECT_FALSE(mixer.HasParameter("Unknown"));
}

TEST_F(Audio, LipSyncPlaysOnItsOwnSourceUnlessOneIsLent) {
  GameObject* head = CreateGameObject("Head");
  AudioSource* music = head->AddComponent<AudioSource>();
  LipSync* lips = head->AddComponent<LipSync>();
  ASSERT_NE(lips->audioSource(), nullptr);
  EXPECT_NE(lips->audioSource(), music);
  EXPECT_FALSE(lips->HasLentSource());
  lips->SetClip(oneSecond);
  lips->Play();
  EXPECT_TRUE(lips->IsPlaying());
  EXPECT_FALSE(music->isPlaying());
  lips->Stop();
  EXPECT_FALSE(lips->IsPlaying());

  lips->SetAudioSource(source);
  lips->Play();
  EXPECT_EQ(lips->audioSource(), source);
  EXPECT_TRUE(source->isPlaying());
  Destroy(source->gameObject());
  platform.RunFrames(1);
  EXPECT_FALSE(lips->HasLentSource());
  EXPECT_NE(lips->audioSource(), nullptr);  // back to its own
}
