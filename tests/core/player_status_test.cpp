#include "core/player_status.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "activities/level.h"
#include "core/events/event_manager.h"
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

TEST_F(PlayerStatusTest, FirstLaunchCreatesAFreshProfile) {
  EXPECT_FALSE(PlayerStatus::HasInstance());
  PlayerStatus& p = PlayerStatus::GetInstance();
  EXPECT_TRUE(PlayerStatus::HasInstance());
  EXPECT_EQ(&p, &PlayerStatus::GetInstance());
  EXPECT_EQ(p.PlayerId().size(), 8u);
  EXPECT_TRUE(IsLowerHex(p.PlayerId()));
  EXPECT_EQ(engine::Preferences::GetString("PlayerId"), p.PlayerId());
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.NumSessions(), 1);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerSessions"), 1);
  EXPECT_EQ(p.TellingTimeUnlockedLevel(), 1);
  EXPECT_EQ(p.TellingTimeLastPlayedLevel(), 1);
  EXPECT_TRUE(p.prefsVarsKnown().empty());
  EXPECT_FALSE(p.HasSetAge());
  p.SetUserAge(6);
  EXPECT_TRUE(p.HasSetAge());
  EXPECT_EQ(p.UserAge(), 6);
}

TEST(PlayerStatusStore, ProfileSurvivesAReopenOfTheStore) {
  auto dir =
      std::filesystem::temp_directory_path() / ("player_status_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  std::string id;
  {
    engine::World world;
    engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
    PlayerStatus& p = PlayerStatus::GetInstance();
    id = p.PlayerId();
    p.AddCoins(10, 3);
    p.IntroPlayed();
    p.SetActivityLevel("TellingTime", 4);
    p.SetBooleanFlag("SeenThing", true);
    p.SetFloatValue("Volume", 0.75f);
    p.SetStringValue("Name", "Ada");
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  {
    engine::World world;  // a new run: the profile loads again
    engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
    PlayerStatus& p = PlayerStatus::GetInstance();
    EXPECT_EQ(p.PlayerId(), id);
    EXPECT_EQ(p.NumSessions(), 2);
    EXPECT_EQ(p.Coins(), 30);
    EXPECT_EQ(p.IntrosPlayed(), 1);
    EXPECT_EQ(p.TellingTimeUnlockedLevel(), 4);
    EXPECT_EQ(p.TellingTimeLastPlayedLevel(), 4);
    EXPECT_TRUE(p.GetBooleanFlag("SeenThing", false));
    EXPECT_EQ(p.GetFloatValue("Volume", 0.f), 0.75f);
    EXPECT_EQ(p.GetStringValue("Name", ""), "Ada");
    EXPECT_EQ(p.prefsVarsKnown(), (std::vector<std::string>{"SeenThing", "Volume", "Name"}));
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  std::filesystem::remove_all(dir);
}

TEST(PlayerStatusCoins, AddCoinsPaysMultipliedFloorsAtZeroAndSaturates) {
  struct Case {
    int start, earned, multiplier, total;
    bool changed;
  };
  const Case cases[] = {
      {5, 10, 3, 35, true},
      {40, -100, 1, 0, true},
      {0, -100, 1, 0, false},
      {0, 100, -1, 0, false},
      {INT_MAX - 5, 10, 1, INT_MAX, true},
      {100, INT_MAX, INT_MAX, INT_MAX, true},
      {100, INT_MIN, INT_MAX, 0, true},
      {100, INT_MIN, -1, INT_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.earned) + " x " +
                 std::to_string(c.multiplier));
    engine::World w;  // one run per case
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
    engine::Preferences::SetInt("PlayerCoins", c.start);
    PlayerStatus& p = PlayerStatus::GetInstance();
    PurseSpy spy;
    p.AddCoins(c.earned, c.multiplier);
    EXPECT_EQ(p.Coins(), c.total);
    EXPECT_EQ(engine::Preferences::GetInt("PlayerCoins", -1), c.total);
    EXPECT_EQ(spy.refreshes, 1);
    ASSERT_TRUE(OutfitManager::Exists());  // created through its singleton access
    EXPECT_EQ(OutfitManager::Instance()->currentUnlockValue, static_cast<float>(c.total));
    if (c.changed) {
      EXPECT_EQ(spy.changes, (std::vector<std::pair<int, int>>{{c.start, c.total}}));
    } else {
      EXPECT_TRUE(spy.changes.empty());
    }
  }
}

TEST(PlayerStatusCoins, ProfileLoadHandsCoinsOnlyToAnExistingOutfitManager) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::Preferences::SetInt("PlayerCoins", 70);
  {
    engine::World w;
    PlayerStatus::GetInstance();
    EXPECT_FALSE(OutfitManager::Exists());
  }
  {
    engine::World w;
    OutfitManager* outfits = OutfitManager::Instance();
    PlayerStatus::GetInstance();
    EXPECT_EQ(outfits->currentUnlockValue, 70.f);
  }
}

TEST_F(PlayerStatusTest, KnownKeysAreRegisteredOnceInFirstWriteOrder) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.SetIntValue("Stars", 3);
  p.SetIntValue("Stars", 2);
  p.SetBooleanFlag("Seen", true);
  EXPECT_EQ(p.prefsVarsKnown(), (std::vector<std::string>{"Stars", "Seen"}));
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"), "Stars,Seen");
  EXPECT_EQ(p.GetIntValue("Stars", 0), 2);
  EXPECT_TRUE(p.AddPrefsVarIfNeeded("CTA_NumViews"));
  EXPECT_TRUE(p.AddPrefsVarIfNeeded("CTA_NumViews"));
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"), "Stars,Seen,CTA_NumViews");
  // Getters register nothing.
  EXPECT_EQ(p.GetIntValue("Unwritten", 9), 9);
  EXPECT_EQ(p.prefsVarsKnown().size(), 3u);
}

TEST_F(PlayerStatusTest, KeysTheListCannotHoldAreRefused) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.SetIntValue("Safe", 1);
  for (const std::string key : {"Safe,UserAge", ""}) {
    SCOPED_TRACE(key);
    log->Clear();
    EXPECT_FALSE(p.AddPrefsVarIfNeeded(key));
    p.SetIntValue(key, 5);
    p.SetBooleanFlag(key, true);
    p.SetFloatValue(key, 1.f);
    p.SetStringValue(key, "x");
    EXPECT_FALSE(engine::Preferences::HasKey(key));
    EXPECT_EQ(log->Count("PlayerStatus: Key [" + key +
                         "] cannot be stored: keys must be non-empty and hold no comma."),
              5);
  }
  p.SetTutorialSeen("Odd,Name", 1, true);
  EXPECT_FALSE(engine::Preferences::HasKey("HasViewedOdd,NameTutorial01"));
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"), "Safe");

  // A reset therefore never reaches keys it was not given.
  p.SetUserAge(7);
  engine::Preferences::SetInt("UserAgeBackup", 7);
  p.ResetPlayerStatus();
  EXPECT_TRUE(engine::Preferences::HasKey("UserAgeBackup"));
}

TEST_F(PlayerStatusTest, ResetDeletesEveryRegisteredKeyAndNothingElse) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.AddCoins(120, 1);
  p.IntroPlayed();
  p.SetUserAge(5);
  p.SetActivityLevel("TellingTime", 6);
  p.SetBooleanFlag("Flag", true);
  p.SetIntValue("Int", 4);
  p.SetFloatValue("Float", 2.5f);
  p.SetStringValue("Text", "hello");
  p.SetTutorialSeen("TellingTime", 3, true);
  engine::Preferences::SetInt("CTA_NumViews", 2);
  p.AddPrefsVarIfNeeded("CTA_NumViews");
  engine::Preferences::SetString("DEVICE_UID_KEY", "device");  // written directly, unregistered
  engine::Preferences::SetInt("Balloon_Tutorial", 1);
  const std::string oldId = p.PlayerId();
  const std::vector<std::string> known = p.prefsVarsKnown();
  OutfitManager::Instance()->lastUnlockValue = 100.f;
  PurseSpy spy;

  p.ResetPlayerStatus();

  for (const std::string& key : known) EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  for (const std::string& key : kFixedKeys) {
    if (key == "PlayerId" || key == "PlayerSessions") continue;  // written again by the reload
    EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  }
  EXPECT_EQ(engine::Preferences::GetString("DEVICE_UID_KEY"), "device");
  EXPECT_EQ(engine::Preferences::GetInt("Balloon_Tutorial"), 1);
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"),
            "Flag,Int,Float,Text,HasViewedTellingTimeTutorial03,CTA_NumViews");
  EXPECT_EQ(p.prefsVarsKnown(), known);
  EXPECT_NE(p.PlayerId(), oldId);
  EXPECT_EQ(p.NumSessions(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.IntrosPlayed(), 0);
  EXPECT_EQ(p.TellingTimeUnlockedLevel(), 1);
  EXPECT_FALSE(p.HasSetAge());
  EXPECT_EQ(spy.refreshes, 1);
  EXPECT_TRUE(spy.changes.empty());
  EXPECT_EQ(OutfitManager::Instance()->lastUnlockValue, 0.f);
}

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

TEST_F(PlayerStatusTest, TellingTimeLevelsAreNeverStoredAboveTheLastLesson) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.DebugOnlySetActivityUnlockedLevel("TellingTime", 18);
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 17);
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLevel"), 17);
  p.SetActivityLevel("TellingTime", 30);
  EXPECT_EQ(p.GetUnlockedLevel("TellingTime"), 17);
  EXPECT_EQ(p.GetPreviousPlayedLevel("TellingTime"), 17);
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLevel"), 17);
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLastPlayedLevel"), 17);
}

TEST_F(PlayerStatusTest, TutorialSeenKeysPadTheLevelToTwoDigits) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  const std::pair<int, const char*> cases[] = {{1, "HasViewedTellingTimeTutorial01"},
                                               {12, "HasViewedTellingTimeTutorial12"},
                                               {100, "HasViewedTellingTimeTutorial100"},
                                               {-3, "HasViewedTellingTimeTutorial-03"}};
  for (auto [level, key] : cases) {
    EXPECT_FALSE(p.GetTutorialSeen("TellingTime", level));
    p.SetTutorialSeen("TellingTime", level, true);
    EXPECT_EQ(engine::Preferences::GetInt(key), 1) << key;
    EXPECT_TRUE(p.GetTutorialSeen("TellingTime", level));
  }
  p.SetTutorialSeen("TellingTime", static_cast<Level*>(nullptr), true);
  EXPECT_FALSE(p.GetTutorialSeen("TellingTime", static_cast<Level*>(nullptr)));
  EXPECT_EQ(p.prefsVarsKnown().size(), 4u);
}

TEST_F(PlayerStatusTest, DebugPageShowsTheProfileAndChangesCoins) {
  const std::string r = "\n\r";
  EXPECT_EQ(PlayerStatus::DebugInfoText(), "Current player instance is null");
  PlayerStatus::AddDebugMenu();
  ASSERT_EQ(VTDebugMenuManager::initialMenus().size(), 1u);
  auto page = VTDebugMenuManager::initialMenus()[0];
  EXPECT_EQ(page->MenuName, "Player Status");
  page->OnShow();
  EXPECT_EQ(page->textAreaText(), "Current player instance is null");
  EXPECT_FALSE(PlayerStatus::HasInstance());

  std::vector<std::string> labels;
  for (auto& b : page->navButtons()) labels.push_back(b->navBtnText());
  EXPECT_EQ(labels, (std::vector<std::string>{"...", "Refresh", "Reset Coins",
                                              "Remove\n\r100 Coins", "Add\n\r100 Coins",
                                              "Remove\n\r500 Coins", "Add\n\r500 Coins"}));
  page->navButtons()[4]->Press();  // no profile yet: nothing to change
  EXPECT_FALSE(PlayerStatus::HasInstance());

  PlayerStatus& p = PlayerStatus::GetInstance();
  page->navButtons()[6]->Press();  // add 500
  page->navButtons()[3]->Press();  // remove 100
  EXPECT_EQ(p.Coins(), 400);
  const std::string expected = "Player ID: " + p.PlayerId() + r + "Has set Age: False" + r +
                               "Coins: 400" + r + "NumSessions: 1" + r + "IntrosPlayed: 0" + r +
                               "TellingTimeUnlockedLevel: 1" + r + "TellingTimeLastPlayedLevel1" +
                               r;
  EXPECT_EQ(page->textAreaText(), expected);
  p.SetUserAge(8);
  page->navButtons()[2]->Press();  // reset coins
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_NE(page->textAreaText().find("Has set Age: True" + r + "Age: 8" + r + "Coins: 0" + r),
            std::string::npos);
}

TEST(PlayerStatusCoins, CoinsAreStillPaidOnceTheOutfitManagerIsGone) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::World w;
  engine::HeadlessPlatform platform(w);
  engine::Destroy(OutfitManager::Instance()->gameObject());
  platform.RunFrames(1);
  EXPECT_EQ(OutfitManager::Instance(), nullptr);  // a surviving singleton that has gone
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.AddCoins(25, 2);
  EXPECT_EQ(p.Coins(), 50);
  p.ResetPlayerStatus();
  EXPECT_EQ(p.Coins(), 0);
}
