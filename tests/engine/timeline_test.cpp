/*
 * Drives a one-second timeline through PlayableDirector on a simulated game clock and checks when
 * it advances, pauses, wraps, stops and fires its markers. The fixture makes a fresh director and
 * asset for a test and counts stop reports in `stops`, which the tests compare with the director's
 * state and time. WatchedDirector adds a view of whether the director currently asks for updates.
 */
#include "engine/timeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gameobject.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

class TimelineTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    director = engine::CreateGameObject("Director")->AddComponent<engine::PlayableDirector>();
    asset = std::make_shared<engine::TimelineAsset>("Intro", 1.0);
    // The handler counts into the fixture through `this`, so a test reads `stops` directly after
    // running frames.
    director->stopped().Add(nullptr, [this](engine::PlayableDirector*) { ++stops; });
  }
  engine::PlayableDirector* director = nullptr;
  std::shared_ptr<engine::TimelineAsset> asset;
  int stops = 0;
};

}  // namespace

TEST_F(TimelineTest, PlaysOnGameTimeAndStopsAtTheEnd) {
  EXPECT_DOUBLE_EQ(director->duration(), 0.0);
  director->Play();  // no asset: nothing
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
  director->Play(asset);
  EXPECT_DOUBLE_EQ(director->duration(), 1.0);
  platform.RunSeconds(0.5f);
  // Time moves on in frames, so half a second is checked within 0.04, not exactly.
  EXPECT_NEAR(director->time, 0.5, 0.04);
  EXPECT_EQ(stops, 0);
  // 0.5 + 0.6 = 1.1 seconds passes the 1.0 duration, hence one stop.
  platform.RunSeconds(0.6f);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
  EXPECT_DOUBLE_EQ(director->time, 0.0);  // a stop rewinds
}

TEST_F(TimelineTest, PauseHoldsTheTimeAndStopReportsOnlyAfterAPlay) {
  director->Stop();
  EXPECT_EQ(stops, 0);
  director->Play(asset);
  platform.RunSeconds(0.3f);
  director->Pause();
  const double held = director->time;
  platform.RunSeconds(2.f);
  EXPECT_DOUBLE_EQ(director->time, held);
  EXPECT_EQ(stops, 0);
  director->Resume();
  platform.RunSeconds(0.2f);
  EXPECT_GT(director->time, held);
  director->Stop();
  EXPECT_EQ(stops, 1);
}

TEST_F(TimelineTest, HoldAndLoopAtTheEnd) {
  director->extrapolationMode = engine::DirectorWrapMode::Hold;
  director->Play(asset);
  platform.RunSeconds(1.5f);
  // Hold clamps 1.5 seconds to the duration of 1.0 and leaves the state Playing, so no stop is
  // reported.
  EXPECT_DOUBLE_EQ(director->time, 1.0);
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  director->extrapolationMode = engine::DirectorWrapMode::Loop;
  director->time = 0.9;
  platform.RunSeconds(0.2f);
  // 0.9 + 0.2 = 1.1 wraps to about 0.1; a time still above 0.5 would mean no wrap.
  EXPECT_LT(director->time, 0.5);
  EXPECT_EQ(stops, 0);
}

TEST_F(TimelineTest, TracksFollowTheTimeAndMarkersFireOncePerPass) {
  std::vector<double> evaluated;
  int fired = 0, atStart = 0;
  asset->AddTrack([&](double t) { evaluated.push_back(t); });
  asset->AddMarker(0.5, [&] { ++fired; });
  asset->AddMarker(0.0, [&] { ++atStart; });
  director->time = 0.7;
  director->playableAsset = asset;
  director->Evaluate();  // no playback: tracks only
  ASSERT_EQ(evaluated.size(), 1u);
  EXPECT_DOUBLE_EQ(evaluated[0], 0.7);
  EXPECT_EQ(fired, 0);
  director->time = 0;
  director->Play();
  // The marker at 0.0 fires inside Play(), before a frame has run.
  EXPECT_EQ(atStart, 1);
  platform.RunSeconds(0.6f);
  EXPECT_EQ(fired, 1);
  platform.RunSeconds(0.6f);
  // By now 1.2 seconds have run: the end stops and rewinds the director, and the rewind must not
  // fire the 0.5 marker again.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(stops, 1);
  // Starting past a marker skips it.
  director->time = 0.6;
  director->Play();
  platform.RunSeconds(0.6f);
  EXPECT_EQ(fired, 1);
}

namespace {

// Shows whether the frame walk passes the director by.
class WatchedDirector : public engine::PlayableDirector {
 public:
  // Passes on the director's own updateQuiet() answer: true at rest, false while it has a timeline
  // to advance.
  bool Resting() const { return updateQuiet(); }
};

}  // namespace

TEST_F(TimelineTest, OnlyAPlayingDirectorIsStepped) {
  auto* d = engine::CreateGameObject("Watched")->AddComponent<WatchedDirector>();
  EXPECT_TRUE(d->Resting());
  d->Play();  // no asset: still at rest
  EXPECT_TRUE(d->Resting());
  d->Play(asset);
  EXPECT_FALSE(d->Resting());
  platform.RunSeconds(0.3f);
  d->Pause();
  EXPECT_TRUE(d->Resting());
  const double held = d->time;
  platform.RunSeconds(0.5f);
  EXPECT_DOUBLE_EQ(d->time, held);
  d->Resume();
  EXPECT_FALSE(d->Resting());
  platform.RunSeconds(0.2f);
  EXPECT_GT(d->time, held);
  // Disabled, it halts; enabled and resumed, it goes on.
  d->SetEnabled(false);
  EXPECT_TRUE(d->Resting());
  d->SetEnabled(true);
  d->Resume();
  const double before = d->time;
  platform.RunSeconds(0.2f);
  EXPECT_GT(d->time, before);
  // Its end stops it.
  platform.RunSeconds(1.f);
  // 0.3 + 0.2 + 0.2 seconds were played before this last second, so about 1.7 in total runs past
  // the 1.0 end.
  EXPECT_EQ(d->state(), engine::PlayState::Paused);
  EXPECT_TRUE(d->Resting());
  // Held at its end it keeps applying its tracks.
  d->extrapolationMode = engine::DirectorWrapMode::Hold;
  d->Play();
  platform.RunSeconds(1.5f);
  EXPECT_EQ(d->state(), engine::PlayState::Playing);
  // Unlike a stopped director, one held at 1.0 still needs its updates.
  EXPECT_FALSE(d->Resting());
}
