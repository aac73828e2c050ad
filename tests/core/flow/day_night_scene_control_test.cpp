/*
 * Tests the first room of the game, whose control has extra work the first time it is reached. The
 * fixture registers a start-up scene and the room as loadable scenes, and Start() loads them in
 * that order as the real game flow would. On the first arrival the loading image is hidden, the
 * game is marked started, the transition sequencer is moved on to opening the curtains, and the
 * start-up scene is unloaded. Later arrivals skip all of that.
 */
#include "core/flow/day_night_scene_control.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events/event_manager.h"
#include "core/flow/scene_transition_manager.h"
#include "core/game_status.h"
#include "core/scenes.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "tests/support/timed_log.h"
#include "tests/ui/menu_test_support.h"
#include "ui/loading_image.h"
#include "ui/menu_manager.h"

namespace {

class DayNightSceneControlTest : public test_support::HeadlessGameTest {
 protected:
  DayNightSceneControlTest() : HeadlessGameTest({.step = 0.05f}) {
    MenuManager::Instance();
    sequencer =
        engine::CreateGameObject("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
    // The builder runs when the scene is loaded, not here, so a test can still clear
    // withLoadingImage before it calls Start().
    engine::SceneManager::RegisterScene(Scenes::SplashScreen, [this](engine::Scene&) {
      if (!withLoadingImage) return;
      test_support::BuildMenu<LoadingImage>("LoadingImage", [](LoadingImage& m) {
        test_support::MenuElement(m.transform(), "Panel", 0.5f, 0.5f);
      });
    });
    engine::SceneManager::RegisterScene(Scenes::TellingTime, [](engine::Scene&) {
      engine::CreateGameObject("DayNightSceneControl")->AddComponent<DayNightSceneControl>();
    });
    // Subscribed before a scene is loaded, so the count includes the very first raise.
    EventManager::GameEvents().GlobalSceneReady.Add([this] { ++globalReady; });
  }
  // Plays the launch up to the room's first frame. Loading the second scene leaves the first one
  // loaded, and the room's control does its landing work in the frame run at the end.
  void Start() {
    engine::SceneManager::LoadScene(Scenes::SplashScreen);
    // The image has to be showing before the room arrives, so that there is something to hide. The
    // lookup gives null when the scene was built without it.
    if (LoadingImage* image = MenuManager::Instance()->GetMenu<LoadingImage>()) image->OnShow();
    engine::SceneManager::LoadScene(Scenes::TellingTime);
    GameStatus::GetInstance().SetCurrentScene(Scenes::TellingTime);
    platform.RunFrames(1);
  }
  bool SplashLoaded() const {
    return engine::SceneManager::GetSceneByName(Scenes::SplashScreen) != nullptr;
  }

  test_support::TimedLog timed;
  SceneTransitionManager* sequencer = nullptr;
  bool withLoadingImage = true;
  int globalReady = 0;
};

}  // namespace

TEST_F(DayNightSceneControlTest, TheFirstArrivalLandsTheGame) {
  Start();
  EXPECT_TRUE(DayNightSceneControl::HasLanded());
  EXPECT_EQ(globalReady, 1);
  EXPECT_TRUE(GameStatus::GetInstance().GameStarted());
  EXPECT_TRUE(GameStatus::GetInstance().InSceneTransition());
  EXPECT_EQ(sequencer->CurrentState(), ESceneTransistionState::OPENING_CURTAINS);
  // The landing itself puts the game in a transition, so the base start must not take this for a
  // room opened directly.
  EXPECT_FALSE(log->Contains("No Scene transistion. Assuming direct load."));
  // The order matters: the global scene is announced and the image hidden before the game counts
  // as started, and the sequencer moves on last.
  EXPECT_TRUE(timed.InOrder({"<color=green>LogEvent: SetGlobalSceneReady</color>",
                             "MenuManager: Hiding menu [LoadingImage].",
                             "<color=green>LogEvent: GameStarted</color>",
                             "SceneTransitionManager: 6. Load scene conpleted  ["}));
  // The start-up scene goes once the loading image has had its out-time.
  platform.RunSeconds(0.4f);
  EXPECT_TRUE(SplashLoaded());
  // Adds up to 0.6 s after the landing, so the unload falls between 0.4 s and 0.6 s.
  platform.RunSeconds(0.2f);
  EXPECT_FALSE(SplashLoaded());
}

TEST_F(DayNightSceneControlTest, WithoutALoadingImageTheStartUpSceneGoesAtOnce) {
  withLoadingImage = false;
  Start();
  EXPECT_TRUE(
      log->Contains("MenuManager: Unable to find menu of type [LoadingImage]. Cannot "
                    "deactivate."));
  // With no image there is no out-time to wait for, and two frames are enough for the unload to
  // complete.
  platform.RunFrames(2);
  EXPECT_FALSE(SplashLoaded());
}

TEST_F(DayNightSceneControlTest, LaterArrivalsRunOnlyTheBaseStart) {
  Start();
  // Leaves time for the start-up scene to unload. The second arrival depends on it being gone.
  platform.RunSeconds(1.f);
  engine::SceneManager::UnloadScene(Scenes::TellingTime);
  platform.RunFrames(2);
  log->Clear();
  // The first arrival has already raised the event, so the check below compares with this count
  // and not with zero.
  const int ready = globalReady;
  // Stands in for the sequencer, which would have set the flag during a real change of rooms.
  GameStatus::GetInstance().SetInSceneTransition(true);
  engine::SceneManager::LoadScene(Scenes::TellingTime);
  platform.RunFrames(2);
  EXPECT_FALSE(log->Contains("<color=green>LogEvent: GameStarted</color>"));
  EXPECT_FALSE(log->Contains("MenuManager: Hiding menu [LoadingImage]."));
  // The base start: the start-up scene is gone, so the global scene is ready again.
  EXPECT_EQ(globalReady, ready + 1);
}

TEST_F(DayNightSceneControlTest, AsksForTheTellingTimeActivityAtSceneReadyAndEndsItAtAChange) {
  Start();
  EventManager::SceneEvents().SceneReady();
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: RequestActivity TellingTime</color>"));
  EventManager::SceneEvents().ChangeScene(Scenes::Study);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: ActivityFinished TellingTime</color>"));
}
