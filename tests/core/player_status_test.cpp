/*
 * Exercises the stored player profile from both sides: through its accessors and through the
 * preference keys underneath. Fixture tests begin without a profile, so whatever they put into the
 * preferences before the first GetInstance call is what the profile loads. The store tests put a
 * SQLite file underneath and open one engine::World per run, so that the profile is built again
 * from that file. Warnings are matched by their text, so a change of wording has to be made here
 * as well.
 */
#include "core/player_status.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "tests/core/player_status_test_support.h"
#include "tests/support/store_files.h"

namespace {

// True for an empty string as well, so callers check the length separately.
bool IsLowerHex(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

TEST_F(PlayerStatusTest, FirstLaunchCreatesAFreshProfile) {
  // HasInstance only looks. The GetInstance call below creates the profile, which stores its id
  // and counts the first session.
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
  // The id and the session count are stored by now, yet neither is listed: the list is for keys
  // written through the generic setters or registered by name.
  EXPECT_TRUE(p.prefsVarsKnown().empty());
  EXPECT_FALSE(p.HasSetAge());
  p.SetUserAge(6);
  EXPECT_TRUE(p.HasSetAge());
  EXPECT_EQ(p.UserAge(), 6);
}

TEST(PlayerStatusStore, ProfileSurvivesAReopenOfTheStore) {
  auto dir =
      std::filesystem::temp_directory_path() / ("player_status_test_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, since the first run must start
  // without a stored profile.
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  std::string id;
  {
    // Leaving this scope ends the run and the profile with it; p must not be used after that,
    // which is why the id is copied to a string outside.
    engine::World world;
    // The store has to be in place before GetInstance, because creating the profile already reads
    // and writes it.
    engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
    PlayerStatus& p = PlayerStatus::GetInstance();
    id = p.PlayerId();
    // 10 coins with a factor of 3 give the 30 read back in the second run.
    p.AddCoins(10, 3);
    p.IntroPlayed();
    // One call moves both the unlocked and the last played level; each reads 4 after the reopen.
    p.SetActivityLevel("TellingTime", 4);
    p.SetBooleanFlag("SeenThing", true);
    p.SetFloatValue("Volume", 0.75f);
    p.SetStringValue("Name", "Ada");
    // The SQLite store is swapped out here, so the second run can see only what reached the file.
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
    // The list is itself stored and comes back in write order. Coins, intros and levels were
    // written too but do not appear in it.
    EXPECT_EQ(p.prefsVarsKnown(), (std::vector<std::string>{"SeenThing", "Volume", "Name"}));
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  std::filesystem::remove_all(dir);
}

TEST_F(PlayerStatusTest, KnownKeysAreRegisteredOnceInFirstWriteOrder) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.SetIntValue("Stars", 3);
  // A second write changes the value but adds no second entry to the list.
  p.SetIntValue("Stars", 2);
  p.SetBooleanFlag("Seen", true);
  EXPECT_EQ(p.prefsVarsKnown(), (std::vector<std::string>{"Stars", "Seen"}));
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"), "Stars,Seen");
  EXPECT_EQ(p.GetIntValue("Stars", 0), 2);
  // True means that the key is in the list afterwards, not that it was added: the repeated call
  // returns true and leaves the list as it is.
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
  // The list is stored as one text joined by commas, so "Safe,UserAge" would read back as the two
  // keys Safe and UserAge, and a reset working from the list would then reach a key that was never
  // registered.
  for (const std::string key : {"Safe,UserAge", ""}) {
    SCOPED_TRACE(key);
    log->Clear();
    EXPECT_FALSE(p.AddPrefsVarIfNeeded(key));
    p.SetIntValue(key, 5);
    p.SetBooleanFlag(key, true);
    p.SetFloatValue(key, 1.f);
    p.SetStringValue(key, "x");
    EXPECT_FALSE(engine::Preferences::HasKey(key));
    // Five refusals: one from AddPrefsVarIfNeeded and one from each of the four setters. None of
    // them stores a value.
    EXPECT_EQ(log->Count("PlayerStatus: Key [" + key +
                         "] cannot be stored: keys must be non-empty and hold no comma."),
              5);
  }
  // The comma arrives through the activity name, so the check has to cover keys the profile builds
  // itself as well as those passed in whole.
  p.SetTutorialSeen("Odd,Name", 1, true);
  EXPECT_FALSE(engine::Preferences::HasKey("HasViewedOdd,NameTutorial01"));
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"), "Safe");

  // A reset therefore never reaches keys it was not given.
  p.SetUserAge(7);
  // Written past the profile, so the list does not know it. It begins like the age key, which
  // would expose a reset that deletes by prefix.
  engine::Preferences::SetInt("UserAgeBackup", 7);
  p.ResetPlayerStatus();
  EXPECT_TRUE(engine::Preferences::HasKey("UserAgeBackup"));
}

// Both setters lower a level above 17 to 17 before storing it. Doing so on the write matters
// because a stored 18 is ignored on the next load and level 1 used instead, which would lose the
// player's progress.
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
  // Two digits is a minimum, so 100 keeps all three. The minus sign is not counted as a digit: -3
  // becomes -03, where printf's %02d would give -3. A different format would orphan the keys
  // already stored.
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
  // The cast selects the Level* overload. A null level is ignored on write and reads as not seen,
  // so the list still holds just the four keys from the loop.
  p.SetTutorialSeen("TellingTime", static_cast<Level*>(nullptr), true);
  EXPECT_FALSE(p.GetTutorialSeen("TellingTime", static_cast<Level*>(nullptr)));
  EXPECT_EQ(p.prefsVarsKnown().size(), 4u);
}

// Every value the profile reads is checked where it is read: a value of another type or outside
// its key's range is reported with the key and the value, the neutral value is used, and the
// file keeps what it holds until the game writes that key.
TEST(PlayerStatusStore, StoredValuesAreCheckedWhereTheyAreRead) {
  using Read = std::function<std::string(PlayerStatus&)>;
  // Each reader turns its value into text, so that one table can cover whole numbers, flags,
  // floats and the length of the key list.
  const Read coins = [](PlayerStatus& p) { return std::to_string(p.Coins()); };
  const Read sessions = [](PlayerStatus& p) { return std::to_string(p.NumSessions()); };
  const Read unlocked = [](PlayerStatus& p) {
    return std::to_string(p.TellingTimeUnlockedLevel());
  };
  const Read lastPlayed = [](PlayerStatus& p) {
    return std::to_string(p.TellingTimeLastPlayedLevel());
  };
  const Read stars = [](PlayerStatus& p) {
    // Here the caller supplies the range: fallback 0, lowest 0, highest MAX_STARS. A stored 4 is
    // therefore ignored and reads as 0.
    return std::to_string(p.GetIntValue("TellingTime_Lvl3_Stars", 0, 0, PlayerStatus::MAX_STARS));
  };
  const Read flag = [](PlayerStatus& p) { return p.GetBooleanFlag("Seen", false) ? "1" : "0"; };
  const Read volume = [](PlayerStatus& p) {
    return std::to_string(p.GetFloatValue("Volume", 0.5f));
  };
  const Read known = [](PlayerStatus& p) { return std::to_string(p.prefsVarsKnown().size()); };
  const Read age = [](PlayerStatus& p) { return std::to_string(p.UserAge()); };
  struct Case {
    const char* key;
    const char* stored;  // type and value, as SQL
    Read read;
    std::string expected;
    const char* wanted;  // the warning's description; empty: no warning
  };
  // Shared by the coin, session and age cases, which accept the same range. The upper end is
  // INT_MAX.
  const char* money = "a whole number from 0 to 2147483647";
  // A value out of range gives the neutral value, not the nearest limit: level 9999 reads as 1,
  // not 17. 99999999999 does not fit an int and is rejected whole instead of being cut down to 32
  // bits. A session count of -1 is read as 0, and this start then adds one, hence the expected 1.
  const std::vector<Case> cases = {
      {"PlayerCoins", "1, 680", coins, "680", ""},
      {"PlayerCoins", "1, 2147483647", coins, "2147483647", ""},
      {"PlayerCoins", "1, -5", coins, "0", money},
      {"PlayerCoins", "1, 99999999999", coins, "0", money},
      {"PlayerCoins", "3, 'abc'", coins, "0", money},
      {"PlayerCoins", "1, 1e300", coins, "0", money},
      {"PlayerCoins", "1, NULL", coins, "0", money},
      {"PlayerCoins", "7, 5", coins, "0", money},
      // The session count saturates: this start does not overflow it.
      {"PlayerSessions", "1, 2147483647", sessions, "2147483647", ""},
      {"PlayerSessions", "1, -1", sessions, "1", money},
      {"TellingTimeLevel", "1, 0", unlocked, "0", ""},
      {"TellingTimeLevel", "1, 17", unlocked, "17", ""},
      {"TellingTimeLevel", "1, 18", unlocked, "1", "a whole number from 0 to 17"},
      {"TellingTimeLevel", "1, 9999", unlocked, "1", "a whole number from 0 to 17"},
      {"TellingTimeLevel", "1, -5", unlocked, "1", "a whole number from 0 to 17"},
      // The last played level chooses a lesson: free play (0) is none.
      {"TellingTimeLastPlayedLevel", "1, 17", lastPlayed, "17", ""},
      {"TellingTimeLastPlayedLevel", "1, 0", lastPlayed, "1", "a whole number from 1 to 17"},
      {"TellingTimeLastPlayedLevel", "1, 9999", lastPlayed, "1", "a whole number from 1 to 17"},
      {"TellingTime_Lvl3_Stars", "1, 3", stars, "3", ""},
      {"TellingTime_Lvl3_Stars", "1, 4", stars, "0", "a whole number from 0 to 3"},
      {"Seen", "1, 1", flag, "1", ""},
      {"Seen", "1, 5", flag, "0", "a whole number from 0 to 1"},
      {"Volume", "2, 0.25", volume, std::to_string(0.25f), ""},
      {"Volume", "2, 1e300", volume, std::to_string(0.5f), "a number"},
      {"Volume", "3, 'loud'", volume, std::to_string(0.5f), "a number"},
      {"PrefsVarsKnown", "1, 5", known, "0", "a text"},
      {"UserAge", "1, -3", age, "0", money},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    store_files::TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    // The INSERT below needs the preferences table, so the store is opened on the path first. No
    // profile exists yet, so the row is in place when one loads.
    engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
    ASSERT_TRUE(store_files::ExecOther(
        path, std::string("INSERT INTO preferences VALUES ('") + c.key + "', " + c.stored + ")"));
    // quote() gives the value as an SQL literal, so a change of type, such as 5 to '5', shows up
    // as well as a change of value.
    const std::string before =
        store_files::QueryOther(path, std::string("SELECT quote(value) FROM preferences WHERE "
                                                  "key = '") +
                                          c.key + "'");
    {
      engine::World world;
      // Capturing starts before GetInstance because some keys are read, and warned about, while
      // the profile is being created.
      engine::ScopedLogCapture log;
      EXPECT_EQ(c.read(PlayerStatus::GetInstance()), c.expected);
      std::vector<std::string> warnings;
      for (const engine::LogRecord& r : log->Records())
        if (r.level == engine::LogLevel::Warning) warnings.push_back(r.text);
      if (c.wanted[0]) {
        // An assertion rather than an expectation: the lines below index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(warnings[0].rfind("PlayerStatus: Ignoring the stored value [", 0), 0u);
        EXPECT_NE(
            warnings[0].find("] of [" + std::string(c.key) + "]: not " + c.wanted + "; using "),
            std::string::npos)
            << warnings[0];
      } else {
        // The streamed text is evaluated only when the expectation fails, and then a first element
        // exists.
        EXPECT_TRUE(warnings.empty()) << warnings[0];
      }
    }
    // Reading wrote nothing over it (the session count is the one key a start writes).
    if (std::string(c.key) != "PlayerSessions") {
      EXPECT_EQ(store_files::QueryOther(path, std::string("SELECT quote(value) FROM preferences "
                                                          "WHERE key = '") +
                                                  c.key + "'"),
                before);
    }
    // Takes the store off the file while its directory still exists; dir is destroyed at the end
    // of this pass.
    engine::Preferences::SetStore(nullptr);
  }
}

TEST_F(PlayerStatusTest, CountersStopAtTheIntegerLimit) {
  // Set before the profile is created, because creation is what adds one to the session count.
  engine::Preferences::SetInt("PlayerSessions", INT_MAX);
  engine::Preferences::SetInt("IntrosPlayed", INT_MAX);
  PlayerStatus& p = PlayerStatus::GetInstance();
  EXPECT_EQ(p.NumSessions(), INT_MAX);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerSessions"), INT_MAX);
  p.IntroPlayed();
  EXPECT_EQ(p.IntrosPlayed(), INT_MAX);
  EXPECT_EQ(engine::Preferences::GetInt("IntrosPlayed"), INT_MAX);
  // INT_MAX times 2 is already too large for an int before it is added to the balance of 0; the
  // total stops at INT_MAX instead of wrapping to a negative number.
  p.AddCoins(INT_MAX, 2);
  EXPECT_EQ(p.Coins(), INT_MAX);
}

TEST_F(PlayerStatusTest, APlayerIdOfAnotherTypeIsReplacedByANewOne) {
  // The neutral value for a text is the empty string, hence the [] in the warning. The profile
  // then makes a new id and stores it over the 42.
  engine::Preferences::SetInt("PlayerId", 42);
  PlayerStatus& p = PlayerStatus::GetInstance();
  EXPECT_EQ(p.PlayerId().size(), 8u);
  EXPECT_TRUE(IsLowerHex(p.PlayerId()));
  EXPECT_EQ(engine::Preferences::GetString("PlayerId"), p.PlayerId());
  EXPECT_TRUE(log->Contains(
      "PlayerStatus: Ignoring the stored value [42] of [PlayerId]: not a text; using []"));
}
