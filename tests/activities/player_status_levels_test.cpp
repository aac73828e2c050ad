/*
 * Checks how the player status keeps an activity's highest unlocked level apart from the level
 * last played, and that an activity it does not know stores neither. The steps share one status
 * object and build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "tests/core/player_status_test_support.h"

TEST_F(PlayerStatusTest, LevelProgressIsHeldForTellingTimeOnly) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.DebugOnlySetActivityUnlockedLevel("TellingTime", 3);
  // 5 is above the unlocked 3, so both values move to 5, each under its own preference key.
  p.SetActivityLevel("TellingTime", 5);
  EXPECT_TRUE(log->Contains("Setting new unlocked level for TellingTime lvl: 5"));
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLevel"), 5);
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLastPlayedLevel"), 5);

  // With 7 unlocked, playing 5 moves only the last played level and logs nothing.
  p.DebugOnlySetActivityUnlockedLevel("TellingTime", 7);
  log->Clear();
  p.SetActivityLevel("TellingTime", 5);
  EXPECT_TRUE(log->Texts().empty());
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 7);
  EXPECT_EQ(p.GetPreviousPlayedLevel("TellingTime"), 5);

  // Level 0 is not recorded as last played, so 5 stays.
  p.SetActivityLevel("TellingTime", 0);
  EXPECT_EQ(p.GetPreviousPlayedLevel("TellingTime"), 5);
  p.ResetPreviousPlayedLevel("TellingTime");
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLastPlayedLevel"), 1);

  engine::GameObject* go = engine::CreateGameObject("Level");
  Level* level = go->AddComponent<Level>();
  level->levelNumber = 9;
  p.SetActivityLevel("TellingTime", level);
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 9);
  // The cast names the level overload, and a null level must leave the progress at 9.
  p.SetActivityLevel("TellingTime", static_cast<Level*>(nullptr));

  log->Clear();
  EXPECT_EQ(p.GetUnlockedLevel("Balloon"), 0);
  EXPECT_EQ(p.GetPreviousPlayedLevel("Balloon"), 0);
  p.SetActivityLevel("Balloon", 12);
  // The rise to 12 is announced before both setters refuse the activity.
  EXPECT_EQ(log->Texts(),
            (std::vector<std::string>{
                "Activity 'Balloon' not registered at class PlayerStatus - GetCurrentLevel ",
                "Activity 'Balloon' not registered at class PlayerStatus - "
                "GetPreviousPlayedLevel ",
                "Setting new unlocked level for Balloon lvl: 12",
                "Activity 'Balloon' not registered at class PlayerStatus - "
                "SetActivityUnlockedLevel",
                "Activity 'Balloon' not registered at class PlayerStatus - "
                "SetPreviousPlayedLevel"}));
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 9);
}
