/*
 * Checks audio playback frame by frame in a headless game: sources, mixer parameters with their
 * snapshots, and lip sync. A test sets up state, advances the game with platform.RunFrames, and
 * compares the time read back with the frame count times the fixed step. One fixture steps by 0.1
 * s and compares sums with a tolerance; the other steps by 0.125 s and compares exactly. The
 * closing table test runs sources that hand their time to the world and reads them both from
 * inside the Update walk and after the frame. Time scale and listener pause are set through static
 * calls, so they outlast a single source.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/lip_sync.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

// Members are initialised after the base class, so the headless game already exists when the
// speaker object is created. The source is a raw pointer to a component of that object, while the
// clip is shared with whoever plays it.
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
  // Eleven frames make 1.1 s, one frame past the clip's end, so rounding in the sum of 0.1 steps
  // cannot decide the result. Once run out, the source reads 0 rather than the clip length.
  platform.RunFrames(6);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.f);

  source->SetLoop(true);
  source->Play();
  // 1.3 s of play on a 1 s clip wraps once and leaves 0.3.
  platform.RunFrames(13);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
}

// With a negative pitch, Play starts at the clip's length. Each frame takes off 2 * 0.1 = 0.2, so
// two frames give 0.6, and four more would need 0.8, which runs past the start and stops the
// source.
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
  // Four frames of 0.1 s at half speed add 0.2. The listener pause then holds that value, and two
  // further frames bring it to 0.3.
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
  // Three frames use 0.3 of the 0.35 s delay, so the position is still 0 although the source
  // counts as playing.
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
  // Replacing the clip stops playback, so Play has to be called again afterwards.
  source->SetClip(std::make_shared<AudioClip>("Other", 2.f));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->SetEnabled(false);
  // Enabling again does not resume what disabling stopped.
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying());
  // Volume is clamped to an upper limit of 1.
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
  // The first 0.1 s goes to the delay and the remaining 0.2 s to the clip.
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
      // Clearing the target makes this a single Play; otherwise the clip would start over in each
      // frame.
      target = nullptr;
    }
  };
  auto* starter = CreateGameObject("Starter")->AddComponent<Starter>();
  auto* later = CreateGameObject("Later")->AddComponent<AudioSource>();
  later->SetClip(oneSecond);
  // The target is still null here, so this frame passes with the later source idle before it is
  // started.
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
  // A failed lookup returns false and leaves the output argument untouched, which is why v begins
  // with a recognisable value.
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
  // Half of the one-second transition has passed, so A is halfway from -80 to 0, at -40. B keeps
  // the -5 set by script.
  platform.RunFrames(5);
  float a = 0, b = 0;
  mixer.GetFloat("A", a);
  mixer.GetFloat("B", b);
  EXPECT_NEAR(a, -40.f, 1e-3f);
  EXPECT_EQ(b, -5.f);
  platform.RunFrames(6);
  mixer.GetFloat("A", a);
  EXPECT_EQ(a, 0.f);
  // Clearing the script's value hands B back to the snapshot, so it reads -20. A snapshot value
  // for an unexposed name does not create that parameter.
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
  // The lent source's object is destroyed, and after a frame the lip sync no longer reports it as
  // lent.
  platform.RunFrames(1);
  EXPECT_FALSE(lips->HasLentSource());
  EXPECT_NE(lips->audioSource(), nullptr);  // back to its own
}

namespace {

// Eighths of a second add up exactly, so a held clock's time can be compared bit for bit.
struct AudioEighths : test_support::HeadlessGameTest {
  AudioEighths() : HeadlessGameTest({.step = 0.125f}) {}
  AudioClipPtr oneSecond = std::make_shared<AudioClip>("One", 1.f);
};

// A source that says whether it left its time to the world.
struct WatchedSource : AudioSource {
  bool sleeping() const { return clocksHeld(); }
};

// Leaves a clock of its own to the world, as a sleeping animator does, so the world's table of
// held clocks is in use.
struct HeldTicker : Component {
  // A member rather than a local, because the clock stores its address and Update returns while
  // the clock is held.
  float ticks = 0.f;
  void Update() override {
    const SleepClock clock{&ticks, 1.f, std::numeric_limits<float>::infinity()};
    SleepWithClocks(&clock, 1);
  }
};

// Reads the source's time during the Update walk, before the source's own place in it.
struct EarlierReader : Component {
  AudioSource* target = nullptr;
  std::vector<float> seen;
  void Update() override {
    if (target) seen.push_back(target->time());
  }
};

}  // namespace

// Between its start and its end a playing source leaves its time to the world. Every change of
// what its frames would do wakes it, and it reads at every frame, from before and after its place
// in the walk, what it would read stepping itself.
TEST_F(AudioEighths, APlayingSourceAsleepKeepsTheTimeItWouldKeepAndWakesOnEveryChange) {
  using Action = std::function<void(AudioSource&)>;
  // One row of the table. Actions run just before the frame they are named for, so their effect
  // already shows in that frame's entry in times.
  struct Case {
    const char* what;
    bool loop;
    Action atFrameThree;
    Action atFrameSix;
    std::vector<float> times;    // after frames 1..10; -1: stopped
    // Pause makes isPlaying false while the time stays put, which times alone cannot express. A
    // listener pause leaves isPlaying true, so that row does not set this.
    bool pausedBetween = false;  // frames 3 to 5 paused
  };
  // Each normal frame adds 0.125, so a 1 s clip reaches its end exactly on frame 8: it stops
  // there, or wraps to 0 when looping. Pitch 2 from 0.25 gives 0.5, 0.75 and the end on frame 5;
  // time scale 0.5 adds 0.0625 a frame, reaching 0.75 on frame 10.
  const Case cases[] = {
      {"runs out",
       false,
       nullptr,
       nullptr,
       {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, -1, -1, -1}},
      {"loops",
       true,
       nullptr,
       nullptr,
       {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 0.f, 0.125f, 0.25f}},
      {"stopped",
       false,
       [](AudioSource& s) { s.Stop(); },
       nullptr,
       {0.125f, 0.25f, -1, -1, -1, -1, -1, -1, -1, -1}},
      {"paused and resumed",
       false,
       [](AudioSource& s) { s.Pause(); },
       [](AudioSource& s) { s.UnPause(); },
       {0.125f, 0.25f, 0.25f, 0.25f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f},
       true},
      {"moved on",
       false,
       [](AudioSource& s) { s.SetTime(0.5f); },
       nullptr,
       {0.125f, 0.25f, 0.625f, 0.75f, 0.875f, -1, -1, -1, -1, -1}},
      {"faster",
       false,
       [](AudioSource& s) { s.SetPitch(2.f); },
       nullptr,
       {0.125f, 0.25f, 0.5f, 0.75f, -1, -1, -1, -1, -1, -1}},
      {"listener paused and resumed",
       false,
       [](AudioSource&) { AudioListener::SetPause(true); },
       [](AudioSource&) { AudioListener::SetPause(false); },
       {0.125f, 0.25f, 0.25f, 0.25f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}},
      {"slowed time",
       false,
       [](AudioSource&) { Time::SetTimeScale(0.5f); },
       nullptr,
       {0.125f, 0.25f, 0.3125f, 0.375f, 0.4375f, 0.5f, 0.5625f, 0.625f, 0.6875f, 0.75f}},
      {"restarted",
       false,
       [](AudioSource& s) { s.Play(); },
       nullptr,
       {0.125f, 0.25f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, -1}},
      {"given a new clip",
       false,
       [](AudioSource& s) {
         // Setting the clip stops the source, hence the Play after it. The half-second clip starts
         // from 0 and ends on the third frame after that, frame 6.
         s.SetClip(std::make_shared<AudioClip>("Half", 0.5f));
         s.Play();
       },
       nullptr,
       {0.125f, 0.25f, 0.125f, 0.25f, 0.375f, -1, -1, -1, -1, -1}},
  };
  CreateGameObject("Ticker")->AddComponent<HeldTicker>();
  platform.RunFrames(1);
  for (const Case& c : cases) {
    // The slowed row leaves the time scale at 0.5, so shared settings are put back before each
    // case.
    Time::SetTimeScale(1.f);
    AudioListener::SetPause(false);
    // Created before the source so that its Update comes first in the walk.
    auto* reader = CreateGameObject("Reader")->AddComponent<EarlierReader>();
    auto* source = CreateGameObject("Speaker")->AddComponent<WatchedSource>();
    source->SetClip(oneSecond);
    source->SetLoop(c.loop);
    source->Play();
    reader->target = source;
    bool slept = false;
    for (int frame = 1; frame <= 10; ++frame) {
      if (frame == 3 && c.atFrameThree) c.atFrameThree(*source);
      if (frame == 6 && c.atFrameSix) c.atFrameSix(*source);
      // Taken after the action but before the frame. The reader must see this same value during
      // the walk: after SetTime(0.5f) it sees 0.5, and the source reads 0.625 once the frame is
      // done.
      const float atAction = source->time();
      platform.RunFrames(1);
      // The source need not sleep in every frame, so one sleeping frame in the case is enough.
      // Without this check, a source that simply stepped itself would pass too.
      slept = slept || source->sleeping();
      const float expected = c.times[static_cast<size_t>(frame - 1)];
      const bool paused = c.pausedBetween && frame >= 3 && frame <= 5;
      EXPECT_EQ(source->isPlaying(), expected >= 0.f && !paused) << c.what << ", frame " << frame;
      EXPECT_EQ(source->time(), expected < 0.f ? 0.f : expected) << c.what << ", frame " << frame;
      // Proves the reader ran once per frame, and ends the test before back() could be called on
      // an empty vector.
      ASSERT_EQ(reader->seen.size(), static_cast<size_t>(frame));
      EXPECT_EQ(reader->seen.back(), atAction) << c.what << ", frame " << frame;
    }
    EXPECT_TRUE(slept) << c.what;
    // The reader holds a raw pointer to the source, so both are destroyed together, followed by a
    // frame before the next case creates its own pair.
    Destroy(reader->gameObject());
    Destroy(source->gameObject());
    platform.RunFrames(1);
  }
}
