/*
 * Tests a video splash that opens as the starting menu and gives way to the sound splash one
 * second after its video ends. The fixture lists the splash in startingMenus before activating the
 * registry, then builds both menus, so playback begins without the tests asking for it. Steps are
 * 0.05 s and the waits are measured on the unscaled clock.
 */
#include "ui/splash_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/video.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"
#include "ui/menu_manager.h"
#include "ui/sound_splash.h"

namespace {

class SplashScreenTest : public test_support::HeadlessGameTest {
 protected:
  SplashScreenTest() : HeadlessGameTest({.step = 0.05f}) {
    // Differs from the 30 expected later, so the check proves that the splash set the rate.
    world.time().targetFrameRate = 60;
    // The start-up scene's registry opens the splash as its starting menu.
    engine::GameObject* registry = engine::CreateGameObject("MenuManager");
    registry->SetActive(false);
    registry->AddComponent<MenuManager>()->startingMenus = {"SplashScreen"};
    registry->SetActive(true);
    soundSplash = test_support::BuildMenu<SoundSplash>("SoundSplash");
    splash = test_support::BuildMenu<SplashScreen>("SplashScreen", [this](SplashScreen& m) {
      video = engine::CreateGameObject("Video", m.transform())->AddComponent<engine::VideoPlayer>();
      video->clip = std::make_shared<engine::VideoClip>("Splash", 3.0);
      m.videoPlayer = video;
    });
  }
  double Now() const { return world.time().unscaledTime; }

  SplashScreen* splash = nullptr;
  SoundSplash* soundSplash = nullptr;
  engine::VideoPlayer* video = nullptr;
};

}  // namespace

TEST_F(SplashScreenTest, OpensAsTheStartingMenuAndSetsTheFrameRate) {
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  EXPECT_TRUE(splash->IsVisible());
  EXPECT_TRUE(video->isPlaying());
}

TEST_F(SplashScreenTest, TheSoundSplashFollowsOneSecondAfterTheVideosEnd) {
  const double start = Now();
  // 200 frames of 0.05 s allow 10 s, well above the 4 s expected.
  ASSERT_TRUE(platform.RunUntil([this] { return soundSplash->IsVisible(); }, 200));
  EXPECT_NEAR(Now() - start, 3.0 + 1.0, 0.026);
  // The splash stays underneath until its scene goes.
  EXPECT_TRUE(splash->IsVisible());
}

TEST_F(SplashScreenTest, ShowingItAgainWhileTheVideoPlaysChangesNothing) {
  platform.RunSeconds(1.f);
  splash->OnShow();
  // The video stays at 1.0 s instead of rewinding. A restart would bring the sound splash at 1 + 3
  // + 1 = 5 s rather than 4 s.
  EXPECT_NEAR(video->time, 1.0, 0.026);
  ASSERT_TRUE(platform.RunUntil([this] { return soundSplash->IsVisible(); }, 200));
  EXPECT_NEAR(world.time().unscaledTime, 4.0, 0.026);
}

TEST_F(SplashScreenTest, ShownAgainAfterTheEndTheVideoReplaysAndItsEndIsHeardOnce) {
  ASSERT_TRUE(platform.RunUntil([this] { return !video->isPlaying(); }, 200));
  // The one-second wait from the first end is still running here, so its follow-up falls during
  // the 3 s replay; the 1.5 s run below covers the second one.
  splash->OnShow();
  EXPECT_TRUE(video->isPlaying());
  ASSERT_TRUE(platform.RunUntil([this] { return !video->isPlaying(); }, 200));
  platform.RunSeconds(1.5f);
  // Two ends, each leading on once: the end is heard through one subscription.
  EXPECT_EQ(video->loopPointReached().Count(), 1);
  EXPECT_EQ(log->Count("MenuManager: Showing menu [SoundSplash]."), 2);
}
