/*
 * Checks how the clockwork room picks its entry activity and when it asks for it. The first test
 * reads the choice straight from two global switches. The second runs a room through its intro and
 * a scene change, reading the results from the log.
 */
#include "core/flow/clockwork_scene_control.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

TEST(ClockworkSceneControl, TheEntryActivityIsTheOneEnabledGameOrTheMenu) {
  test_support::HeadlessGame game;
  struct Case {
    bool balloon, pendulum;
    const char* entry;
  };
  // With exactly one game enabled the menu is skipped and that game is entered directly. Both on
  // or both off lead to the menu.
  for (const Case& c : {Case{true, true, "MenuClockwork"}, Case{false, false, "MenuClockwork"},
                        Case{true, false, "Balloon"}, Case{false, true, "Pendulum"}}) {
    Globals::DO_ENABLE_BALLOON_GAME = c.balloon;
    Globals::DO_ENABLE_PENDULUM_GAME = c.pendulum;
    EXPECT_STREQ(ClockworkSceneControl::GetEntryActivity(), c.entry);
  }
}

TEST(ClockworkSceneControl, RecordsTheGuidesHomeAndAsksForItsEntryAfterTheIntro) {
  test_support::HeadlessGame game({.step = 0.05f});
  auto& [world, platform, log] = game;
  // Marks a transition as under way, so that the intro is timed from the SceneReady raised below.
  GameStatus::GetInstance().SetInSceneTransition(true);
  engine::GameObject* home = engine::CreateGameObject("QuorinDefaultPos");
  home->transform()->SetPosition({3.f, -3.f, 1.f});
  engine::GameObject* go = engine::CreateGameObject("ClockworkSceneControl");
  // Kept inactive while its fields are filled in, so the control's start-up code already sees the
  // home position and the times.
  go->SetActive(false);
  auto* control = go->AddComponent<ClockworkSceneControl>();
  control->quorinDefaultPos = home->transform();
  control->SceneIntroTime = 0.5f;
  control->SceneOutroTime = 0.5f;
  go->SetActive(true);
  platform.RunFrames(1);
  EXPECT_EQ(ClockworkSceneControl::QuorinDefaultPoisition, engine::Vector3(3.f, -3.f, 1.f));

  EventManager::SceneEvents().SceneReady();
  // 0.6 s is just past the intro time of 0.5 s. The entry activity is requested after the intro,
  // not at SceneReady.
  platform.RunSeconds(0.6f);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: IntroFinished</color>"));
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: RequestActivity MenuClockwork</color>"));
  EventManager::SceneEvents().ChangeScene("Study");
  platform.RunSeconds(0.6f);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: ActivityFinished MenuClockwork</color>"));
}
