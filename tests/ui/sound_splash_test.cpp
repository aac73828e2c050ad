/*
 * Follows a splash that moves in, stays, moves out, brings up the loading image and then requests
 * the Global scene. The fixture registers a builder for Global that merely counts, so the request,
 * seen through IsSceneLoading, and the finished build are checked apart. Time runs in 0.05 s
 * steps, and the tests compare the clock at each stage with the moment the splash was shown.
 */
#include "ui/sound_splash.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/scenes.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"
#include "ui/loading_image.h"
#include "ui/menu_manager.h"

namespace {

class SoundSplashTest : public test_support::HeadlessGameTest {
 protected:
  SoundSplashTest() : HeadlessGameTest({.step = 0.05f}) {
    engine::SceneManager::RegisterScene(Scenes::Global, [this](engine::Scene&) { ++globalBuilds; });
    MenuManager::Instance();
    splash = test_support::BuildMenu<SoundSplash>(
        "SoundSplash", [](SoundSplash& m) { test_support::MenuElement(m.transform(), "Logo"); });
    loading = test_support::BuildMenu<LoadingImage>("LoadingImage", [](LoadingImage& m) {
      test_support::MenuElement(m.transform(), "Spinner");
    });
    // The registration's own hide has had its time.
    platform.RunSeconds(1.f);
  }
  double Now() const { return world.time().time; }
  // Runs until "Global" is requested; answers when, or nothing within `seconds`.
  std::optional<double> RunUntilGlobalRequested(float seconds) {
    // The time limit becomes a frame count with any fraction cut off: 5 s at 0.05 s is about 100
    // frames.
    const int frames = static_cast<int>(seconds / platform.step());
    if (!platform.RunUntil([] { return engine::SceneManager::IsSceneLoading(Scenes::Global); },
                           frames))
      return std::nullopt;
    return Now();
  }

  SoundSplash* splash = nullptr;
  LoadingImage* loading = nullptr;
  int globalBuilds = 0;
};

}  // namespace

TEST_F(SoundSplashTest, TheRegistrationsHideLoadsNothing) {
  EXPECT_FALSE(splash->IsVisible());
  // 5 s is longer than the whole 2.55 s chain, so a load started by the hide would have shown up.
  EXPECT_FALSE(RunUntilGlobalRequested(5.f));
  EXPECT_EQ(globalBuilds, 0);
}

TEST_F(SoundSplashTest, MovesInStaysMovesOutShowsTheLoadingImageThenLoadsGlobalOnce) {
  const double opened = Now();
  MenuManager::Instance()->ShowMenu<SoundSplash>();
  EXPECT_TRUE(splash->IsVisible());
  // In after 0.05 s and 1 s in, 1 s shown: the loading image comes as the splash starts out.
  ASSERT_TRUE(platform.RunUntil([this] { return loading->IsVisible(); }, 100));
  // The tolerance is just over half a 0.05 s frame, so arriving a frame early or late fails.
  EXPECT_NEAR(Now() - opened, 2.05, 0.026);
  EXPECT_TRUE(splash->IsVisible());

  std::optional<double> requested = RunUntilGlobalRequested(2.f);
  ASSERT_TRUE(requested);
  // The move out adds 0.5 s to the 2.05 s above.
  EXPECT_NEAR(*requested - opened, 2.55, 0.026);
  EXPECT_FALSE(splash->IsVisible());
  platform.RunSeconds(3.f);
  EXPECT_EQ(globalBuilds, 1);
}

TEST_F(SoundSplashTest, ShowingItAgainRestartsTheChainFromOut) {
  MenuManager::Instance()->ShowMenu<SoundSplash>();
  // At 1.5 s the splash is in its shown stage. Were the old chain still running, Global would be
  // requested about 1.05 s after the second show, not 2.55 s.
  platform.RunSeconds(1.5f);
  const double again = Now();
  splash->OnShow();
  EXPECT_EQ(splash->moveElements[0]->CurentTransitionState(),
            TransitionElement::ETransitionState::OUT);
  std::optional<double> requested = RunUntilGlobalRequested(4.f);
  ASSERT_TRUE(requested);
  EXPECT_NEAR(*requested - again, 2.55, 0.026);
}

TEST_F(SoundSplashTest, GlobalLoadedOrLoadingIsNotRequestedAgain) {
  engine::SceneManager::LoadSceneAsync(Scenes::Global);
  // Called first while the load is pending and again once the scene is built; neither call may add
  // a build.
  LoadGlobalSceneOnce();
  platform.RunFrames(3);
  EXPECT_EQ(globalBuilds, 1);
  LoadGlobalSceneOnce();
  platform.RunFrames(3);
  EXPECT_EQ(globalBuilds, 1);

  MenuManager::Instance()->ShowMenu<SoundSplash>();
  // Long enough for the full chain, which still runs and hides the splash although there is
  // nothing left to load.
  platform.RunSeconds(4.f);
  EXPECT_EQ(globalBuilds, 1);
  EXPECT_FALSE(splash->IsVisible());
}
