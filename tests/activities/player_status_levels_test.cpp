#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "presentation/outfit_manager.h"

namespace {

const std::vector<std::string> kFixedKeys = {
    "UserAge",        "HasSetAge",    "PlayerId",         "PlayerCoins",
    "PlayerSessions", "IntrosPlayed", "TellingTimeLevel", "TellingTimeLastPlayedLevel"};

class PlayerStatusTest : public ::testing::Test {
 protected:
  PlayerStatusTest() {
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  engine::World world;
  engine::HeadlessPlatform platform{world};
  engine::ScopedLogCapture log;
};

// Records every raise of the purse's refresh and coins-changed events.
struct PurseSpy {
  int refreshes = 0;
  std::vector<std::pair<int, int>> changes;
  PurseSpy() {
    EventManager::PlayerEvents().UpdateUIEvent.Add([this] { ++refreshes; });
    EventManager::PlayerEvents().OnCoinsChangedEvent.Add(
        [this](int o, int n) { changes.emplace_back(o, n); });
  }
};

bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

TEST_F(PlayerStatusTest, LevelProgressIsHeldForTellingTimeOnly) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.DebugOnlySetActivityUnlockedLevel("TellingTime", 3);
  p.SetActivityLevel("TellingTime", 5);
  EXPECT_TRUE(log->Contains("Setting new unlocked level for TellingTime lvl: 5"));
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLevel"), 5);
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLastPlayedLevel"), 5);

  p.DebugOnlySetActivityUnlockedLevel("TellingTime", 7);
  log->Clear();
  p.SetActivityLevel("TellingTime", 5);
  EXPECT_TRUE(log->Texts().empty());
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 7);
  EXPECT_EQ(p.GetPreviousPlayedLevel("TellingTime"), 5);

  p.SetActivityLevel("TellingTime", 0);
  EXPECT_EQ(p.GetPreviousPlayedLevel("TellingTime"), 5);
  p.ResetPreviousPlayedLevel("TellingTime");
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLastPlayedLevel"), 1);

  engine::GameObject* go = engine::CreateGameObject("Level");
  Level* level = go->AddComponent<Level>();
  level->levelNumber = 9;
  p.SetActivityLevel("TellingTime", level);
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 9);
  p.SetActivityLevel("TellingTime", static_cast<Level*>(nullptr));

  log->Clear();
  EXPECT_EQ(p.GetUnlockedLevel("Balloon"), 0);
  EXPECT_EQ(p.GetPreviousPlayedLevel("Balloon"), 0);
  p.SetActivityLevel("Balloon", 12);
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
