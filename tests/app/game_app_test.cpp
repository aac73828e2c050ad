// The game's start-up with the player's store: each kind of bad store opened by the real start-up
// (set aside as it was, or kept, or left alone with the run on a memory store), then a lesson
// played and its progress stored wherever the store can keep it; one game per profile.
#include "app/game_app.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/preferences_file.h"
#include "tests/support/run_game.h"
#include "tests/support/store_files.h"

namespace {

namespace fs = std::filesystem;
using store_files::ExecOther;
using store_files::QueryOther;
using store_files::ReadBytes;
using store_files::TempDir;
using store_files::WriteBytes;

// The value column has no declared type, so SQLite keeps what is inserted as it is: the integer
// 99999999999, the text 'abc' and the real 1e300 all reach the game unconverted.
constexpr const char* kTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// The key is pasted into the SQL between single quotes, so it must not hold a quote itself.
std::string Stored(const std::string& path, const std::string& key) {
  return QueryOther(path, "SELECT value FROM preferences WHERE key = '" + key + "'");
}

// Gives the script for a store that carries the game's mark. The caller's sql comes last because
// its INSERTs need the table made just before it.
std::string Marked(const std::string& sql) {
  return "PRAGMA application_id = " + std::to_string(engine::preferences_file::kApplicationId) +
         "; PRAGMA user_version = 1; PRAGMA journal_mode = WAL; " + kTable + "; " + sql;
}

// Works on its own copy of the bytes, so one good store can serve several damaged cases. Flipping
// the lowest bit always changes the byte: a write version of 2 (WAL) becomes 3. The position must
// lie inside the string.
std::string Flipped(std::string bytes, size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
  return bytes;
}

// What lesson 1 earns as the autoplay plays it: its tasks' coins (170 with the streak) and the
// completion's 50, which the celebration still owes when the game quits and pays before the quit's
// sync point.
constexpr int kLessonOneCoins = 170 + 50;

// A closed store of ours with 680 coins, as bytes.
std::string StoreBytes() {
  TempDir dir;
  const std::string path = dir / "p.sqlite";
  ExecOther(path, Marked("INSERT INTO preferences VALUES ('PlayerCoins', 1, 680)"));
  // Only the main file is read. That is enough for a closed store, as SQLite folds the write-ahead
  // log into it when the last connection closes.
  return ReadBytes(path);
}

// One headless run of the game on the store at `path` that plays lesson 1 and quits.
GameOptions PlayLessonOneOn(const std::string& path) {
  GameOptions options;
  options.headless = true;
  options.prefsPath = path;
  // No run length is set, so the run gets the autoplay's time per lesson instead of the plain 10
  // seconds, which would end before the lesson does.
  options.autoplayLessons = 1;
  // The exact coin sums below rely on the lesson going the same way in each run, so the seed is
  // fixed.
  options.seed = 1;
  return options;
}

}  // namespace

// The expected path is built from the user data folder of the machine at hand, so the test holds
// wherever it runs.
TEST(GameApp, TheDefaultStoreLivesInTheUserDataFolder) {
  EXPECT_EQ(DefaultProfilePath(), engine::UserDataFolder() + "/quorin-time/preferences.sqlite");
}

// Each case goes the same way: make the files, remember their bytes, run the whole game in-process
// on them, then check the log, what lies beside the path, and the store as another connection
// reads it.
TEST(GameApp, EveryKindOfStoreIsOpenedSafelyAndALessonIsPlayedAfterwards) {
  const std::string store = StoreBytes();
  using Files = std::function<void(const std::string& path)>;
  // The bytes are captured by value, because the returned function is called long after this
  // parameter is gone.
  auto bytes = [](std::string b) -> Files {
    return [b](const std::string& p) { WriteBytes(p, b); };
  };
  // A failed ASSERT leaves only this inner function. The test is then marked as failed, but the
  // loop still runs the game on whatever was made.
  auto sql = [](std::string s) -> Files {
    return [s](const std::string& p) { ASSERT_TRUE(ExecOther(p, s)); };
  };
  // Kept means the store was used in place, SetAside that it was moved away and a fresh one begun,
  // MemoryStore that the path was left alone and the run's progress dropped.
  enum class Outcome { Kept, SetAside, MemoryStore };
  struct Case {
    const char* name;
    Files make;
    Outcome outcome;
    std::vector<std::string> logged;  // substrings of lines the start-up logs
    int coinsAfter;                   // in the store afterwards (kept or fresh); -1: not checked
    std::function<void(const std::string& path)> check;  // more, on the store afterwards
  };
  // The coins show which store was used: 680 + 220 = 900 when the old one was kept, 220 when it
  // was replaced or its stored coins were ignored. The session count at the integer limit has to
  // stay there and not wrap to a negative number. The store cut at 3000 bytes still has its
  // 100-byte SQLite header, so the damage lies behind a header that looks right.
  const std::vector<Case> cases = {
      {"no store yet", [](const std::string&) {}, Outcome::Kept, {}, kLessonOneCoins, {}},
      {"a store of ours", bytes(store), Outcome::Kept, {}, 680 + kLessonOneCoins, {}},
      {"the session count at the integer limit",
       sql(Marked("INSERT INTO preferences VALUES ('PlayerSessions', 1, 2147483647)")),
       Outcome::Kept,
       {},
       kLessonOneCoins,
       [](const std::string& p) { EXPECT_EQ(Stored(p, "PlayerSessions"), "2147483647"); }},
      {"stored values out of range or of another type",
       sql(Marked("INSERT INTO preferences VALUES ('TellingTimeLevel', 1, 9999), "
                  "('TellingTimeLastPlayedLevel', 1, -5), ('PlayerCoins', 1, 99999999999), "
                  "('IntrosPlayed', 3, 'abc'), ('TellingTime_Lvl1_Stars', 1, 1e300)")),
       Outcome::Kept,
       {"PlayerStatus: Ignoring the stored value [9999] of [TellingTimeLevel]: not a whole "
        "number from 0 to 17; using 1",
        "PlayerStatus: Ignoring the stored value [-5] of [TellingTimeLastPlayedLevel]: not a "
        "whole number from 1 to 17; using 1",
        "PlayerStatus: Ignoring the stored value [99999999999] of [PlayerCoins]: not a whole "
        "number from 0 to 2147483647; using 0",
        "PlayerStatus: Ignoring the stored value [abc] of [IntrosPlayed]"},
       kLessonOneCoins,
       [](const std::string& p) {
         EXPECT_EQ(Stored(p, "TellingTimeLevel"), "2");  // written by the lesson's unlock
         EXPECT_EQ(Stored(p, "IntrosPlayed"), "abc");    // never written: kept as it was
       }},
      {"a store of earlier builds without the mark",
       sql(std::string("PRAGMA journal_mode=WAL; ") + kTable +
           "; INSERT INTO preferences VALUES ('PlayerCoins', 1, 680)"),
       Outcome::Kept,
       {"Preferences: Marked the store ["},
       680 + kLessonOneCoins,
       [](const std::string& p) {
         // A database that was never marked reads 0 here, so this shows that the mark reached the
         // file and was not just announced in the log.
         EXPECT_EQ(QueryOther(p, "PRAGMA application_id"),
                   std::to_string(engine::preferences_file::kApplicationId));
       }},
      {"schema format damaged (byte 47)",
       bytes(Flipped(store, 47)),
       Outcome::SetAside,
       {"its header is damaged"},
       kLessonOneCoins,
       {}},
      {"write version damaged (byte 18)",
       bytes(Flipped(store, 18)),
       Outcome::SetAside,
       {"its header is damaged"},
       kLessonOneCoins,
       {}},
      {"another program's database",
       sql("CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)"),
       Outcome::SetAside,
       {"it is not a preference store"},
       kLessonOneCoins,
       {}},
      {"a preferences table of another shape",
       sql("CREATE TABLE preferences (name TEXT, data BLOB)"),
       Outcome::SetAside,
       {"it is not a preference store"},
       kLessonOneCoins,
       {}},
      {"an empty file", bytes(""), Outcome::SetAside, {"the file is empty"}, kLessonOneCoins, {}},
      {"a file cut short",
       bytes(store.substr(0, 3000)),
       Outcome::SetAside,
       {},
       kLessonOneCoins,
       {}},
      {"random bytes",
       bytes(std::string(5000, '\x5a')),
       Outcome::SetAside,
       {"file is not a database"},
       kLessonOneCoins,
       {}},
      {"a folder at the path",
       [](const std::string& p) { fs::create_directory(p); },
       Outcome::MemoryStore,
       {"it is a folder"},
       -1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps the number in the set-aside name at 1 and stops one case's
    // files from reaching the next.
    TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    c.make(path);
    // Filled after the files are made and before the game touches them, keyed by suffix. Only
    // regular files count, so for the folder case the map stays empty.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-journal"})
      if (fs::is_regular_file(path + suffix)) before[suffix] = ReadBytes(path + suffix);

    const GameOptions options = PlayLessonOneOn(path);
    // The capture has to be in place before the game runs, or the start-up's lines would be
    // missed.
    engine::ScopedLogCapture log;
    ASSERT_EQ(RunGame(options), 0);

    for (const std::string& line : c.logged) EXPECT_TRUE(log->ContainsSubstring(line)) << line;
    // Checked for each outcome: even on a memory store the child can play the lesson to its end.
    EXPECT_TRUE(log->ContainsSubstring("LevelCompletedEvent TellingTime for level: 1"));
    // A stored level such as 9999 or -5, taken as it stands, would ask for a lesson that does not
    // exist.
    EXPECT_FALSE(log->ContainsSubstring("Level requested not found"));
    const bool memory = log->ContainsSubstring("progress of this run will not be kept");
    // Compared as equal, so it fails both ways: when a usable store is given up for memory, and
    // when the folder case does not say that progress is lost.
    EXPECT_EQ(memory, c.outcome == Outcome::MemoryStore);
    const std::string aside = path + ".unreadable-1";
    EXPECT_EQ(fs::exists(aside), c.outcome == Outcome::SetAside);
    // The log and journal must move along with the main file under the same new name. Left behind,
    // they would lie beside the fresh store, and the old one would lack its last commits.
    if (c.outcome == Outcome::SetAside) {
      for (const auto& [suffix, content] : before)
        EXPECT_EQ(ReadBytes(aside + suffix), content) << "[" << suffix << "]";
      // The line is checked in two pieces because the reason between the brackets differs from
      // case to case. Where a case expects a certain reason, it is in its logged list.
      EXPECT_TRUE(
          log->ContainsSubstring("Preferences: The store [" + path + "] is not readable ("));
      EXPECT_TRUE(
          log->ContainsSubstring("); moved it to [" + aside + "] and started a fresh store"));
    }
    if (c.outcome == Outcome::MemoryStore) {
      for (const auto& [suffix, content] : before)
        EXPECT_EQ(ReadBytes(path + suffix), content) << "[" << suffix << "]";
    }
    if (c.coinsAfter >= 0) {
      EXPECT_EQ(Stored(path, "PlayerCoins"), std::to_string(c.coinsAfter));
      EXPECT_EQ(QueryOther(path, "PRAGMA integrity_check"), "ok");
    }
    // Most cases give no further check, and calling an empty std::function would throw.
    if (c.check) c.check(path);
  }
}

// A broken write-ahead log costs the commits it held, while the store itself stays in use. The
// coins tell the two apart: 510 are in the main file, and 680 are only in the log.
TEST(GameApp, ADamagedLogIsReportedAndTheStoreKept) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  {
    // As a kill leaves it: the last commits in the log only.
    auto live = engine::SqlitePreferences::Open(dir / "live.sqlite");
    ASSERT_NE(live, nullptr);
    live->SetInt("PlayerCoins", 510);
    // Puts 510 into the main file, so that it outlives the damage done to the log below.
    live->Sync();
    live->SetInt("PlayerCoins", 680);
    // The copy is taken while the store is still open, since closing it would fold the log into
    // the main file and leave nothing to damage.
    store_files::SnapshotFiles(dir / "live.sqlite", path);
  }
  std::string log0 = ReadBytes(path + "-wal");
  // Byte 24 begins the checksum in the log's 32-byte header. With all its bits flipped the
  // checksum cannot match, and SQLite then passes over the whole log.
  log0[24] = static_cast<char>(log0[24] ^ 0xff);
  WriteBytes(path + "-wal", log0);
  const GameOptions options = PlayLessonOneOn(path);
  engine::ScopedLogCapture log;
  ASSERT_EQ(RunGame(options), 0);
  EXPECT_TRUE(log->ContainsSubstring("recent progress may be missing"));
  EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
  // 510 + 220 = 730. A sum of 900 would mean the damaged log had been read, and 220 that the store
  // had been replaced.
  EXPECT_EQ(Stored(path, "PlayerCoins"), std::to_string(510 + kLessonOneCoins));
}

TEST(GameApp, AReadOnlyStoreOrFolderRunsOnAMemoryStoreAndSaysSo) {
  TempDir dir;
  const std::string file = dir / "read-only.sqlite";
  ASSERT_TRUE(ExecOther(file, Marked("INSERT INTO preferences VALUES ('PlayerCoins', 1, 680)")));
  fs::create_directory(dir / "shut");
  const std::string inShut = dir / "shut/preferences.sqlite";
  ASSERT_TRUE(ExecOther(inShut, Marked("INSERT INTO preferences VALUES ('PlayerCoins', 1, 680)")));
  // Read before the paths are made read-only, to be compared once both runs are over.
  const std::string fileBytes = ReadBytes(file), shutBytes = ReadBytes(inShut);
  {
    // The folder matters as well as the file, because SQLite makes its log and journal files
    // beside the database. Both guards end with this block.
    store_files::ReadOnlyPath readOnlyFile(file), readOnlyFolder(dir / "shut");
    if (!readOnlyFile.active() || !readOnlyFolder.active())
      GTEST_SKIP() << "this file system cannot make a file read-only";
    for (const std::string& path : {file, inShut}) {
      SCOPED_TRACE(path);
      const GameOptions options = PlayLessonOneOn(path);
      engine::ScopedLogCapture log;
      ASSERT_EQ(RunGame(options), 0);
      EXPECT_TRUE(log->Contains("Game: Unable to open the preference store [" + path +
                                "]; progress of this run will not be kept"));
      EXPECT_TRUE(log->ContainsSubstring("LevelCompletedEvent TellingTime for level: 1"));
    }
  }
  // Still the old bytes: the 220 coins earned in memory went to neither store.
  EXPECT_EQ(ReadBytes(file), fileBytes);
  EXPECT_EQ(ReadBytes(inShut), shutBytes);
  // A store that cannot be written is not a damaged one, so it keeps its name.
  EXPECT_FALSE(fs::exists(file + ".unreadable-1"));
}

TEST(GameApp, ASecondGameOnTheSameProfileStopsAtOnce) {
  if (!run_game::Built()) GTEST_SKIP() << "no game in this build";
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  {
    // The test's own process plays the first game by holding the store open, while the second game
    // is a real separate process.
    auto running = engine::SqlitePreferences::Open(path);  // the first game
    ASSERT_NE(running, nullptr);
    running->SetInt("PlayerCoins", 680);
    const run_game::Result second =
        run_game::Run({"--headless", "--seconds", "5", "--prefs", path}, dir.path());
    EXPECT_EQ(second.status, kExitProfileInUse);
    // The whole of the error output is compared, and the normal output must be empty: the second
    // game says this one line and does nothing more.
    EXPECT_EQ(second.err,
              "quorin_time: the profile [" + path + "] is in use by another running game\n");
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(running->GetInt("PlayerCoins"), 680);
  }
  // Once the first game is gone the profile is free (the start-up loads it within 15 s).
  const run_game::Result again =
      run_game::Run({"--headless", "--seconds", "15", "--prefs", path}, dir.path());
  EXPECT_EQ(again.status, 0);
  // One session and not two: the refused game stopped before it could count itself, and the store
  // held open above never ran a start-up.
  EXPECT_EQ(Stored(path, "PlayerSessions"), "1");
}
