#include "core/player_status.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "tests/core/player_status_test_support.h"

namespace {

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
