/*
 * Drives a video player through a headless game whose frames last 0.1 s, so a clip of 1.0 s ends
 * on its tenth frame. The fixture logs the unscaled time of each end the player reports, and the
 * tests compare that log with the player's own time and playing state after a known number of
 * frames.
 */
#include "engine/video.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class VideoPlayerTest : public test_support::HeadlessGameTest {
 protected:
  VideoPlayerTest() : HeadlessGameTest({.step = 0.1f}) {
    player = engine::CreateGameObject("Video")->AddComponent<engine::VideoPlayer>();
    player->clip = std::make_shared<engine::VideoClip>("Splash", 1.0);
    player->loopPointReached().Add([this](engine::VideoPlayer*) { ends.push_back(Now()); });
  }
  double Now() const { return world.time().unscaledTime; }

  engine::VideoPlayer* player = nullptr;
  std::vector<double> ends;
};

}  // namespace

TEST_F(VideoPlayerTest, PlaysItsLengthOnceAndTellsTheEnd) {
  EXPECT_DOUBLE_EQ(player->length(), 1.0);
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  platform.RunFrames(9);
  EXPECT_TRUE(ends.empty());
  platform.RunFrames(1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_NEAR(ends[0], 1.0, 1e-6);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time, 1.0);
  platform.RunFrames(10);
  EXPECT_EQ(ends.size(), 1u);
  // Played again after its end it starts from the beginning.
  player->Play();
  platform.RunFrames(10);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(VideoPlayerTest, RunsOnRealTimeWhateverTheTimeScale) {
  // At this scale ten frames bring only 0.25 s of game time, so the end arrives only if the player
  // counts unscaled time.
  world.time().timeScale = 0.25f;
  player->Play();
  platform.RunFrames(10);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(VideoPlayerTest, ALoopingClipTellsEveryEndAndKeepsPlaying) {
  player->isLooping = true;
  player->Play();
  // 2.5 s of a 1.0 s clip: ends at 1.0 and 2.0, with 0.5 left over as the new time.
  platform.RunFrames(25);
  EXPECT_EQ(ends.size(), 2u);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_NEAR(player->time, 0.5, 1e-6);
}

TEST_F(VideoPlayerTest, PauseStopAndSwitchingOffHaltIt) {
  player->Play();
  platform.RunFrames(5);
  player->Pause();
  platform.RunFrames(10);
  EXPECT_NEAR(player->time, 0.5, 1e-6);
  EXPECT_TRUE(ends.empty());
  player->Play();
  platform.RunFrames(2);
  player->gameObject()->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
  player->gameObject()->SetActive(true);
  player->Stop();
  EXPECT_DOUBLE_EQ(player->time, 0.0);
  // Two clip lengths, so playback that had outlived the switching off or Stop would have reported
  // an end by now.
  platform.RunFrames(20);
  EXPECT_TRUE(ends.empty());
}

TEST_F(VideoPlayerTest, WithoutAClipNothingPlays) {
  player->clip = nullptr;
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->length(), 0.0);
  platform.RunFrames(3);
  EXPECT_TRUE(ends.empty());
}
