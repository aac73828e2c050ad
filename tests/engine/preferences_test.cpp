/*
 * Tests how preference values are kept: first through one interface for the memory and SQLite
 * backends, then in the SQLite file itself, and last through the process-wide Preferences facade
 * and the data folder. The shared fixture can reopen the SQLite store between writing and reading,
 * so that answers come from disk. Several file tests build a damaged, foreign or killed store,
 * open it, and compare the log, the files set aside and the values read. A second connection, or
 * the file read without its log, shows how far a write has got. DiskWaits counts syncs and
 * truncations.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preferences_file.h"
#include "tests/support/heap_allocations.h"
#include "tests/support/store_files.h"

namespace {

namespace fs = std::filesystem;
using engine::MemoryPreferences;
using engine::PreferenceStore;
using engine::SqlitePreferences;

using store_files::QueryOther;
using store_files::ReadBytes;
using store_files::TempDir;
using store_files::WriteBytes;

// --- both backends through one fixture ---

enum class Backend { Memory, Sqlite };

class PreferenceStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::Memory) {
      store_ = std::make_unique<MemoryPreferences>();
    } else {
      store_ = SqlitePreferences::Open(dir_ / "preferences.sqlite");
    }
    ASSERT_NE(store_, nullptr);
  }
  // The SQLite store is closed and opened again, so answers come from the file.
  void Reopen() {
    // A memory store has no file to come back from; replacing it would lose the values the test is
    // about to read.
    if (GetParam() != Backend::Sqlite) return;
    // The old store has to be let go before the new one is opened: a path can be open once at a
    // time, and a second Open would answer null.
    store_.reset();
    store_ = SqlitePreferences::Open(dir_ / "preferences.sqlite");
    ASSERT_NE(store_, nullptr);
  }
  // Declared before the store so that it is destroyed after it: the database is closed before its
  // folder is removed.
  TempDir dir_;
  std::unique_ptr<PreferenceStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite), [](const auto& info) {
                           // The suffix names each run in the test output, in place of the bare
                           // index that GoogleTest would use.
                           return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

TEST_P(PreferenceStoreTest, KeepsEachTypeExactly) {
  // Used both as a key and as a value. The quotes and the SQL in it would break or change a
  // statement built by pasting text, and the last bytes are UTF-8 beyond ASCII.
  const std::string tricky = "it's \"quoted\"; DROP TABLE preferences; -- \xc3\xa9t\xc3\xa9";
  store_->SetInt("min", INT_MIN);
  store_->SetInt("max", INT_MAX);
  store_->SetFloat("tenth", 0.1f);
  store_->SetFloat("time", 17.76f);
  // The smallest positive float. It reads back as zero if the value is flushed or written with too
  // few digits on the way.
  store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store_->SetFloat("inf", std::numeric_limits<float>::infinity());
  store_->SetString(tricky, tricky);
  // The length is given because a string made from the bare literal would end at the NUL and hold
  // just the first letter.
  store_->SetString("nul", std::string("a\0b", 3));
  store_->SetString("", "empty key");
  Reopen();

  EXPECT_EQ(store_->GetInt("min"), INT_MIN);
  EXPECT_EQ(store_->GetInt("max"), INT_MAX);
  EXPECT_EQ(store_->GetFloat("tenth"), 0.1f);
  EXPECT_EQ(store_->GetFloat("time"), 17.76f);
  EXPECT_EQ(store_->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store_->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store_->GetString(tricky), tricky);
  EXPECT_EQ(store_->GetString("nul"), std::string("a\0b", 3));
  EXPECT_EQ(store_->GetString(""), "empty key");
}

TEST_P(PreferenceStoreTest, NaNReadsBackAsNaN) {
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Reopen();
  // NaN equals nothing, itself included, so isnan is the test here. SQLite stores a bound NaN as
  // NULL, so a plain column read would not bring it back; the default of 1 shows up if the value
  // is taken for missing.
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 1.f)));
}

TEST_P(PreferenceStoreTest, MissingOrOtherTypeAnswersTheDefault) {
  store_->SetInt("int", 7);
  store_->SetFloat("float", 2.5f);
  // Text that looks like a number: the getters go by the stored type, so GetInt must answer its
  // default here and not 12.
  store_->SetString("text", "12");
  Reopen();
  struct Case {
    const char* key;
    bool asInt, asFloat, asString;
  };
  const Case cases[] = {
      {"int", true, false, false},
      {"float", false, true, false},
      {"text", false, false, true},
      {"missing", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Each default differs from what is stored, so a result other than the default means the key
    // answered as that type. For "text", GetInt gives -1, GetFloat gives -1 and GetString gives
    // "12".
    EXPECT_EQ(store_->GetInt(c.key, -1) != -1, c.asInt);
    EXPECT_EQ(store_->GetFloat(c.key, -1.f) != -1.f, c.asFloat);
    EXPECT_EQ(store_->GetString(c.key, "dflt") != "dflt", c.asString);
  }
  EXPECT_EQ(store_->GetInt("missing"), 0);
  EXPECT_EQ(store_->GetFloat("missing"), 0.f);
  EXPECT_EQ(store_->GetString("missing"), "");
}

TEST_P(PreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
  store_->SetInt("k", 3);
  store_->SetString("k", "three");
  Reopen();
  // A key holds one value of one type. The int 3 must be gone, not kept beside the text, so asking
  // for an int gives the default.
  EXPECT_EQ(store_->GetInt("k", -1), -1);
  EXPECT_EQ(store_->GetString("k"), "three");
  store_->SetInt("k", 4);
  EXPECT_EQ(store_->GetInt("k"), 4);
  EXPECT_EQ(store_->GetString("k", "none"), "none");
}

TEST_P(PreferenceStoreTest, HasKeyDeleteKeyAndDeleteAll) {
  store_->SetInt("a", 1);
  store_->SetString("b", "2");
  store_->SetFloat("c", 3.f);
  EXPECT_TRUE(store_->HasKey("a"));
  EXPECT_FALSE(store_->HasKey("z"));

  store_->DeleteKey("a");
  // Deleting a key that was never set is allowed and leaves the others alone.
  store_->DeleteKey("z");
  Reopen();
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("a", 9), 9);
  EXPECT_TRUE(store_->HasKey("b"));

  store_->DeleteAll();
  Reopen();
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_FALSE(store_->HasKey("c"));
  // Clearing removes the values but leaves the store ready for new ones.
  store_->SetInt("after", 1);
  EXPECT_EQ(store_->GetInt("after"), 1);
}

// More keys and longer texts than a fresh store has room for from the start, rewritten with other
// types and lengths, some deleted; the caller's buffers are reused between the calls.
TEST_P(PreferenceStoreTest, ManyKeysOfEveryLengthKeepTheirLastValues) {
  // Both buffers are overwritten by the next call of their lambda. A store that kept a pointer to
  // the caller's bytes, not a copy, would later find another key or text in their place.
  std::string key, text;
  // Gives key i a length that varies with i: for i = 95 it is "Key_95_" followed by 95 % 90 = 5
  // letters k. The returned reference holds until the next call.
  auto keyOf = [&](int i) -> const std::string& {
    key.assign("Key_" + std::to_string(i) + "_").append(static_cast<size_t>(i % 90), 'k');
    return key;
  };
  // Text length and letter depend on i, and the length on the round too: i = 5 in round 2 gives
  // (35 + 2) % 300 = 37 times the letter f.
  auto textOf = [&](int i, int round) -> const std::string& {
    text.assign(static_cast<size_t>((i * 7 + round) % 300), static_cast<char>('a' + i % 26));
    return text;
  };
  constexpr int kKeys = 600;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kKeys; ++i) {
      // The type moves on with each round, so every key is rewritten as another type. Key 4 is an
      // int in round 0, a float in round 1 and a string in round 2.
      switch ((i + round) % 3) {
        case 0:
          store_->SetString(keyOf(i), textOf(i, round));
          break;
        case 1:
          store_->SetInt(keyOf(i), i * 10 + round);
          break;
        default:
          store_->SetFloat(keyOf(i), static_cast<float>(i) + 0.5f * static_cast<float>(round));
          break;
      }
    }
    // Every eleventh key goes at the end of each round and is written anew in the next one, so
    // deleted keys are also added again. After the last round they stay absent.
    for (int i = 0; i < kKeys; i += 11) store_->DeleteKey(keyOf(i));
  }
  Reopen();
  // The index of the last of the three rounds. The checks below work out type and value from it
  // with the same formulas the writing loop used.
  constexpr int kLast = 2;
  for (int i = 0; i < kKeys; ++i) {
    SCOPED_TRACE(i);
    const std::string k = keyOf(i);
    if (i % 11 == 0) {
      EXPECT_FALSE(store_->HasKey(k));
      continue;
    }
    switch ((i + kLast) % 3) {
      case 0:
        EXPECT_EQ(store_->GetString(k), textOf(i, kLast));
        break;
      case 1:
        EXPECT_EQ(store_->GetInt(k), i * 10 + kLast);
        break;
      default:
        EXPECT_EQ(store_->GetFloat(k), static_cast<float>(i) + 0.5f * kLast);
        break;
    }
  }
  store_->DeleteAll();
  // Writes a key the store held before, after all of them were cleared, so leftovers of the
  // earlier entries would show.
  store_->SetString(keyOf(5), textOf(5, 0));
  EXPECT_EQ(store_->GetString(keyOf(5)), textOf(5, 0));
}

// A fresh memory store (as the room's) takes its first writes of new keys, with keys and texts of
// the lengths the game writes, without reaching the heap.
TEST(MemoryPreferences, FirstWritesOfNewKeysTakeNothingFromTheHeap) {
  // Without the counting hooks a result of zero would mean nothing, so the test is skipped and
  // does not pass by default.
  if (!test_support::HeapAllocations::Available()) GTEST_SKIP() << "needs the sanitizer build";
  // Keys and texts are made before the measured part, so that their own allocations are not
  // counted against the store.
  std::vector<std::string> keys, texts;
  for (int i = 0; i < 120; ++i) {
    keys.push_back("AudioManager_Group_Praise_" + std::to_string(i));
    texts.push_back(std::string(static_cast<size_t>(i % 100), ','));
  }
  // The store is constructed outside the measured part as well: room it sets aside at the start is
  // allowed, and what counts is that the writes need no more.
  MemoryPreferences store;
  const uint64_t allocations = test_support::HeapAllocations::During([&] {
    for (size_t i = 0; i < keys.size(); ++i) {
      // Odd indices hold texts and even ones ints, which is why key 99 is read back as 99 commas
      // and key 98 as the number 98.
      if (i % 2)
        store.SetString(keys[i], texts[i]);
      else
        store.SetInt(keys[i], static_cast<int>(i));
    }
  });
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(store.GetString(keys[99]), texts[99]);
  EXPECT_EQ(store.GetInt(keys[98]), 98);
}

// --- the SQLite file ---

TEST(SqlitePreferences, EveryChangeIsCommittedBeforeTheCallReturns) {
  TempDir dir;
  std::string path = dir / "preferences.sqlite";
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("coins", 42);
  // Another connection sees it while the store is still open.
  EXPECT_EQ(QueryOther(path, "SELECT value FROM preferences WHERE key = 'coins'"), "42");
  EXPECT_EQ(QueryOther(path, "PRAGMA journal_mode"), "wal");
  store->DeleteKey("coins");
  EXPECT_EQ(QueryOther(path, "SELECT count(*) FROM preferences"), "0");
}

TEST(SqlitePreferences, CreatesParentFolders) {
  TempDir dir;
  std::string path = dir / "a/b/c/preferences.sqlite";
  {
    // The inner scope closes the store, so the second Open is not refused as already in use and
    // reads from the file.
    auto store = SqlitePreferences::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetString("name", "Quorin");
  }
  EXPECT_TRUE(fs::exists(path));
  auto again = SqlitePreferences::Open(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetString("name"), "Quorin");
}

TEST(SqlitePreferences, UnreadableFileIsMovedAsideAndAFreshStoreStarts) {
  TempDir dir;
  std::string path = dir / "preferences.sqlite";
  const std::string garbage = "this is not a database, but somebody's progress\x01\x02\x03";
  WriteBytes(path, garbage);
  WriteBytes(path + "-wal", "stale journal");
  WriteBytes(path + ".unreadable-1", "an older one");  // never overwritten

  engine::ScopedLogCapture log;
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);

  // Number 1 is taken, so the next free one is used, and the file and its log move under the same
  // number to stay a pair.
  std::string aside = path + ".unreadable-2";
  EXPECT_EQ(ReadBytes(aside), garbage);
  EXPECT_EQ(ReadBytes(aside + "-wal"), "stale journal");
  EXPECT_EQ(ReadBytes(path + ".unreadable-1"), "an older one");
  ASSERT_EQ(log->Records().size(), 1u);
  EXPECT_EQ(log->Records()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(log->Records()[0].text, "Preferences: The store [" + path +
                                        "] is not readable (file is not a database); moved it "
                                        "to [" +
                                        aside + "] and started a fresh store");

  store->SetInt("level", 3);
  store.reset();
  // Drops the record of the first opening, so the check at the end sees just what reopening a good
  // store reports, which is nothing.
  log->Clear();
  store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_TRUE(log->Records().empty());
}

TEST(SqlitePreferences, DatabaseOfAnotherShapeIsMovedAside) {
  TempDir dir;
  std::string path = dir / "preferences.sqlite";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The table has the expected name but other columns, so a check by name alone would accept it
    // and later statements would fail on it.
    sqlite3_exec(db, "CREATE TABLE preferences (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO preferences VALUES ('x', 'y')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  engine::ScopedLogCapture log;
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log->ContainsSubstring("moved it to [" + path + ".unreadable-1]"));
  // The moved file is still a working database with its row in it: setting aside keeps the
  // content.
  EXPECT_EQ(QueryOther(path + ".unreadable-1", "SELECT data FROM preferences"), "y");
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
}

TEST(SqlitePreferences, PathThatCannotHoldAStoreAnswersNull) {
  TempDir dir;
  fs::create_directory(dir / "a-folder");
  engine::ScopedLogCapture log;
  EXPECT_EQ(SqlitePreferences::Open(dir / "a-folder"), nullptr);
  EXPECT_TRUE(
      log->ContainsSubstring("Preferences: Unable to open the store [" + (dir / "a-folder") + "]"));
  EXPECT_TRUE(fs::is_directory(dir / "a-folder"));
  EXPECT_EQ(SqlitePreferences::Open(""), nullptr);
}

// --- what a store is, and what is set aside ---

constexpr const char* kOldSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// A store as builds before the mark wrote it: WAL, full sync, the table, no mark.
void WriteUnmarkedStore(const std::string& path) {
  // Type 1 marks an int and type 3 a text, matching the getters that read these rows back later.
  // No application id is set, and that is what makes the store unmarked.
  ASSERT_TRUE(store_files::ExecOther(
      path, std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; ") + kOldSchema +
                "; INSERT INTO preferences VALUES ('PlayerCoins', 1, 680), "
                "('PlayerId', 3, 'a1b2c3d4')"));
}

// A closed store of ours holding a few values, all in the file itself.
std::string WriteClosedStore(const TempDir& dir, const std::string& name) {
  const std::string path = dir / name;
  // The store closes when the function returns. SQLite folds the log into the file as the last
  // connection closes, so callers can read or cut the main file on its own.
  auto store = SqlitePreferences::Open(path);
  EXPECT_NE(store, nullptr);
  if (store) {
    store->SetInt("PlayerCoins", 680);
    store->SetString("PlayerId", "a1b2c3d4");
  }
  return path;
}

// A store of ours as a kill leaves it: synced with coins 510, then coins 680 and the unlocked
// level 5 committed to its log only.
std::string WriteKilledStore(const TempDir& dir, const std::string& name) {
  const std::string live = dir / (name + ".live");
  const std::string path = dir / name;
  auto store = SqlitePreferences::Open(live);
  EXPECT_NE(store, nullptr);
  if (!store) return path;
  store->SetInt("PlayerCoins", 510);
  store->SetInt("TellingTimeLevel", 4);
  // Splits the two generations: 510 and level 4 are now in the file, while what follows reaches
  // the log alone. The level is written last, so a log cut in its last frame loses the level but
  // keeps the coins.
  store->Sync();
  store->SetInt("PlayerCoins", 680);
  store->SetInt("TellingTimeLevel", 5);
  // The copy has to be taken while the store is still open. Closing it would fold the log into the
  // file, and nothing would be left to recover.
  store_files::SnapshotFiles(live, path);
  return path;
}

// Changes one byte by XOR, so any mask but zero gives a different byte, and the default inverts
// all eight bits. With mask 0x01 a 2 becomes a 3. The string is taken by value, so the caller's
// copy stays whole.
std::string Flipped(std::string bytes, size_t at, unsigned char mask = 0xff) {
  bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) ^ mask);
  return bytes;
}

TEST(SqlitePreferences, AFreshStoreIsMarkedAndWritesWithoutWaitingForTheDisk) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  engine::ScopedLogCapture log;
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log->Records().empty());
  EXPECT_EQ(QueryOther(path, "PRAGMA application_id"),
            std::to_string(engine::preferences_file::kApplicationId));
  // The schema number of the store. A marked file with a 2 here is taken for one of a later
  // version and set aside.
  EXPECT_EQ(QueryOther(path, "PRAGMA user_version"), "1");
  EXPECT_EQ(QueryOther(path, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(store->synchronousLevel(), 1);  // NORMAL: commits go to the log without a sync
  EXPECT_TRUE(fs::exists(path + ".lock"));
  EXPECT_FALSE(fs::exists(path + ".new"));  // made beside the path, then renamed into place
}

TEST(SqlitePreferences, ASyncPointPutsEveryCommittedChangeIntoTheFile) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("PlayerCoins", 680);
  store->SetString("PlayerId", "a1b2c3d4");
  const std::string query = "SELECT value FROM preferences WHERE key = 'PlayerCoins'";
  // Committed: another connection sees it, but only in the log so far.
  EXPECT_EQ(QueryOther(path, query), "680");
  EXPECT_EQ(store_files::QueryFileAlone(path, query), "<none>");

  store->Sync();
  EXPECT_EQ(store_files::QueryFileAlone(path, query), "680");
  EXPECT_EQ(store_files::QueryFileAlone(path, "SELECT count(*) FROM preferences"), "2");
  // The log was truncated; all it holds is the start of the next one.
  const auto page = std::stoul(QueryOther(path, "PRAGMA page_size"));
  // A write-ahead log is a 32-byte header followed by frames of 24 bytes plus one page, so this
  // allows one frame at most. With 1024-byte pages the limit is 32 + 24 + 1024 = 1080 bytes.
  EXPECT_LE(fs::file_size(path + "-wal"), 32u + 24u + page);
  store->SetInt("PlayerCoins", 700);
  EXPECT_EQ(QueryOther(path, query), "700");
}

// Each sync point, not only the first after opening, leaves the file holding everything and the
// log cut down to the start of the next one, however long the log had grown.
TEST(SqlitePreferences, EverySyncPointLeavesTheLogCutDown) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  const auto page = std::stoul(QueryOther(path, "PRAGMA page_size"));
  const std::string query = "SELECT value FROM preferences WHERE key = 'PlayerCoins'";
  int coins = 0;
  // Short and long logs alternate, so a sync point that worked just the first time, or just for a
  // growing log, would be caught. The counter runs on across the passes, which makes each expected
  // value new.
  for (int writes : {1, 60, 5, 200}) {
    SCOPED_TRACE(writes);
    for (int i = 0; i < writes; ++i) {
      store->SetInt("PlayerCoins", ++coins);
      store->SetString("Key" + std::to_string(i % 7), std::to_string(coins));
    }
    // Makes sure there is something to cut. Even the pass with one write makes two commits, and
    // each adds at least one frame.
    ASSERT_GT(fs::file_size(path + "-wal"), 32u + 24u + page);
    store->Sync();
    EXPECT_EQ(store_files::QueryFileAlone(path, query), std::to_string(coins));
    EXPECT_LE(fs::file_size(path + "-wal"), 32u + 24u + page);
    EXPECT_EQ(QueryOther(path, query), std::to_string(coins));
  }
  store->SetInt("PlayerCoins", ++coins);
  EXPECT_EQ(QueryOther(path, query), std::to_string(coins));
  EXPECT_EQ(QueryOther(path, "PRAGMA integrity_check"), "ok");
}

// Stands in front of SQLite's default file system for as long as it lives (the default for the
// connections opened meanwhile), counting what the files opened through it are asked to wait for:
// syncs and truncations. Everything else passes through unchanged.
class DiskWaits {
 public:
  // What During hands back: requests made, whether or not the real file system then carried them
  // out successfully.
  struct Count {
    int syncs = 0;
    int truncations = 0;
  };

  // The default has to be looked up before this object registers itself; afterwards the same call
  // would return vfs_, and every request would be passed on to itself.
  DiskWaits() : base_(sqlite3_vfs_find(nullptr)) {
    // Version 2 of the structure ends with xCurrentTimeInt64. The system-call members that version
    // 3 adds stay null, and SQLite does not look at them at this version.
    vfs_.iVersion = 2;
    // SQLite allocates this many bytes for each open file. The block has to hold the counting part
    // and, right behind it, whatever the default file system needs for itself.
    vfs_.szOsFile = static_cast<int>(sizeof(CountedFile)) + base_->szOsFile;
    vfs_.mxPathname = base_->mxPathname;
    vfs_.zName = "disk-waits";
    // The callbacks are plain functions without captures; this pointer is how they find their way
    // back to the object.
    vfs_.pAppData = this;
    vfs_.xOpen = Open;
    // Each forwarder passes Base(v) and not v, because the default file system reads its own data
    // out of the structure it is given.
    vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int syncDir) {
      return Base(v)->xDelete(Base(v), name, syncDir);
    };
    vfs_.xAccess = [](sqlite3_vfs* v, const char* name, int flags, int* out) {
      return Base(v)->xAccess(Base(v), name, flags, out);
    };
    vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int size, char* out) {
      return Base(v)->xFullPathname(Base(v), name, size, out);
    };
    vfs_.xRandomness = [](sqlite3_vfs* v, int size, char* out) {
      return Base(v)->xRandomness(Base(v), size, out);
    };
    vfs_.xSleep = [](sqlite3_vfs* v, int micros) { return Base(v)->xSleep(Base(v), micros); };
    vfs_.xCurrentTime = [](sqlite3_vfs* v, double* now) {
      return Base(v)->xCurrentTime(Base(v), now);
    };
    vfs_.xGetLastError = [](sqlite3_vfs* v, int size, char* out) {
      return Base(v)->xGetLastError(Base(v), size, out);
    };
    vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* now) {
      return Base(v)->xCurrentTimeInt64(Base(v), now);
    };
    // The 1 makes this the default, so connections opened without naming a file system go through
    // the counter. SQLite keeps the address of vfs_, which must therefore stay where it is.
    registered_ = sqlite3_vfs_register(&vfs_, 1) == SQLITE_OK;
  }
  // Connections opened through this object have to be closed by now, since their files still point
  // to it. The tests see to that by declaring the store after the counter.
  ~DiskWaits() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }
  // A copy would be unregistered, and its pAppData would lead to the first object; SQLite and the
  // open files know just the one address.
  DiskWaits(const DiskWaits&) = delete;
  DiskWaits& operator=(const DiskWaits&) = delete;

  // Asserted before counting, because zero syncs would prove nothing if the connections went
  // around the counter.
  bool active() const { return registered_ && sqlite3_vfs_find(nullptr) == &vfs_; }
  // What the files were asked to wait for while `act` ran.
  template <class Act>
  Count During(Act&& act) {
    // Starts from zero, so requests made while opening or preparing the store are left out. The
    // count covers all files opened through this object, not one connection.
    count_ = {};
    act();
    return count_;
  }

 private:
  // An open file: ours in front, the default file system's own behind it in the same block.
  struct CountedFile {
    // Has to stay the first member: SQLite knows the block as a sqlite3_file, and Of casts that
    // address straight back to the whole struct.
    sqlite3_file file;
    // A copy for each file, since the version in it is lowered to what the real file behind it
    // supports.
    sqlite3_io_methods methods;
    DiskWaits* owner;
    // Points into the same allocation, just past this struct, so it needs no freeing of its own.
    sqlite3_file* real;
  };

  static sqlite3_vfs* Base(sqlite3_vfs* v) { return static_cast<DiskWaits*>(v->pAppData)->base_; }
  static CountedFile* Of(sqlite3_file* f) { return reinterpret_cast<CountedFile*>(f); }
  static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
  // Counts before passing the call on, so a truncation that fails is counted too. Sync does the
  // same.
  static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    ++Of(f)->owner->count_.truncations;
    return Real(f)->pMethods->xTruncate(Real(f), size);
  }
  static int Sync(sqlite3_file* f, int flags) {
    ++Of(f)->owner->count_.syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
  }

  static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    CountedFile* f = Of(file);
    f->owner = static_cast<DiskWaits*>(v->pAppData);
    // The place of the real file follows from the sum in szOsFile: the first sizeof(CountedFile)
    // bytes are ours and the rest belongs to the default file system.
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(CountedFile));
    // Cleared first so that the check after xOpen is reliable: the block may hold anything, and a
    // null afterwards means that the real open set no methods.
    f->real->pMethods = nullptr;
    const int rc = Base(v)->xOpen(Base(v), name, f->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Following what the
    // real file did means it is closed exactly when it expects to be.
    if (f->real->pMethods) {
      f->methods = kMethods;
      // SQLite decides by this number which methods it may call. If the real file were of version
      // 1, offering version 3 would lead to calls of shared-memory methods it does not have;
      // min(1, 3) = 1 prevents that.
      f->methods.iVersion = std::min(f->real->pMethods->iVersion, kMethods.iVersion);
      f->file.pMethods = &f->methods;
    } else {
      f->file.pMethods = nullptr;
    }
    return rc;
  }

  // The entries follow the member order of sqlite3_io_methods, starting with the version; moving
  // one would attach it to another operation. Version 3 reaches to xFetch and xUnfetch. Truncate
  // and Sync count, and the rest just forward to the real file.
  static constexpr sqlite3_io_methods kMethods = {
      3,
      [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
      [](sqlite3_file* f, void* out, int amount, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), out, amount, at);
      },
      [](sqlite3_file* f, const void* in, int amount, sqlite3_int64 at) {
        return Real(f)->pMethods->xWrite(Real(f), in, amount, at);
      },
      Truncate,
      Sync,
      [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
      },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
      [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
      [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
      [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
      },
      [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
      [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
      [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
      },
      [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
      },
      [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
      [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
      },
      [](sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), at, amount, out);
      },
      [](sqlite3_file* f, sqlite3_int64 at, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), at, page);
      },
  };

  sqlite3_vfs* base_;
  // Zeroed, so members the constructor does not set, such as the extension-loading calls, are null
  // and not random.
  sqlite3_vfs vfs_{};
  bool registered_ = false;
  Count count_;
};

// No ordinary write waits for the disk: each commits to the log without a sync, and the write
// that starts a new log after a sync point finds it started already (its header synced and the
// log cut down by the sync point itself). The sync points do the waiting.
TEST(SqlitePreferences, NoWriteWaitsForTheDisk) {
  using Store = std::unique_ptr<SqlitePreferences>;
  struct Case {
    const char* name;
    // Takes the owning pointer by reference because one case closes the store and puts another one
    // in its place.
    std::function<void(Store&, const TempDir&)> before;  // what the store went through
    std::function<void(PreferenceStore&)> write;
    const char* query;  // what another connection then reads
    const char* answer;
  };
  // Makes a step that writes n times over nine keys, so the log grows while the table stays small.
  // The count is captured by value because the step runs long after this call; writes(0) does
  // nothing.
  auto writes = [](int n) {
    return [n](Store& s, const TempDir&) {
      for (int i = 0; i < n; ++i) s->SetInt("Key" + std::to_string(i % 9), i);
    };
  };
  // Wraps a step so that a sync point follows it. Applied twice, as in the case with nothing to
  // do, the second sync point finds the log already folded.
  auto thenSync = [](std::function<void(Store&, const TempDir&)> first) {
    return [first](Store& s, const TempDir& dir) {
      first(s, dir);
      s->Sync();
    };
  };
  auto coins = [](PreferenceStore& s) { s.SetInt("PlayerCoins", 700); };
  const char* kCoins = "SELECT value FROM preferences WHERE key = 'PlayerCoins'";
  const std::vector<Case> cases = {
      {"the first write after opening", writes(0), coins, kCoins, "700"},
      {"a write after writes", writes(50), coins, kCoins, "700"},
      {"the first write after a sync point", thenSync(writes(1)), coins, kCoins, "700"},
      {"the first write after a sync point that folded a long log", thenSync(writes(200)),
       [](PreferenceStore& s) { s.SetString("PlayerId", std::string(300, 'q')); },
       "SELECT length(value) FROM preferences WHERE key = 'PlayerId'", "300"},
      {"a float after a sync point", thenSync(writes(3)),
       [](PreferenceStore& s) { s.SetFloat("Volume", 0.5f); },
       "SELECT value FROM preferences WHERE key = 'Volume'", "0.5"},
      {"a delete after a sync point", thenSync(writes(3)),
       [](PreferenceStore& s) { s.DeleteKey("Key1"); },
       "SELECT count(*) FROM preferences WHERE key = 'Key1'", "0"},
      {"clearing every key after a sync point", thenSync(writes(3)),
       [](PreferenceStore& s) { s.DeleteAll(); }, "SELECT count(*) FROM preferences", "0"},
      {"a write after a sync point with nothing to do", thenSync(thenSync(writes(3))), coins,
       kCoins, "700"},
      {"a write among shared reads after a sync point",
       [](Store& s, const TempDir&) {
         s->SetInt("PlayerCoins", 1);
         s->BeginReads();
         s->Sync();
         // Reading after the sync point opens the shared look again, so the counted write starts
         // with a read in progress. EndReads is part of the counted step and must not wait for the
         // disk either.
         EXPECT_EQ(s->GetInt("PlayerCoins"), 1);
       },
       [](PreferenceStore& s) {
         s.SetInt("PlayerCoins", 700);
         s.EndReads();
       },
       kCoins, "700"},
      {"the first write after opening a store killed with a log",
       [](Store& s, const TempDir& dir) {
         s.reset();
         // The store now lives at another path, which is why the checks below ask store->path()
         // and not the path first opened.
         s = SqlitePreferences::Open(WriteKilledStore(dir, "killed.sqlite"));
       },
       coins, kCoins, "700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Has to exist before the store is opened, or its files would not be counted, and has to
    // outlive it.
    DiskWaits disk;
    ASSERT_TRUE(disk.active());
    Store store = SqlitePreferences::Open(dir / "preferences.sqlite");
    ASSERT_NE(store, nullptr);
    c.before(store, dir);
    ASSERT_NE(store, nullptr);
    // Just the write is measured; opening, the preparation and the later sync point may wait as
    // they like.
    const DiskWaits::Count waits = disk.During([&] { c.write(*store); });
    EXPECT_EQ(waits.syncs, 0);
    EXPECT_EQ(waits.truncations, 0);
    // The write is committed all the same, and the next sync point waits for the disk: the log,
    // the file, and the header of the log after it.
    EXPECT_EQ(QueryOther(store->path(), c.query), c.answer);
    const DiskWaits::Count sync = disk.During([&] { store->Sync(); });
    EXPECT_GE(sync.syncs, 3);
    EXPECT_EQ(store_files::QueryFileAlone(store->path(), c.query), c.answer);
    store.reset();
  }
}

// Reads sharing one look at the store: they see everything, writes and sync points among them are
// done in full before their calls return, and once the reads end the store holds nothing open
// (another connection's checkpoint is not kept waiting).
TEST(SqlitePreferences, ReadsInABatchSeeEveryWriteAndHoldNothingOpenAfterwards) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  const std::string coins = "SELECT value FROM preferences WHERE key = 'PlayerCoins'";
  // The first column of the answer tells whether the checkpoint was blocked: "0" means it ran to
  // its end, "1" that a reader or writer stood in the way.
  const std::string checkpoint = "PRAGMA wal_checkpoint(TRUNCATE)";  // busy: "1"
  store->SetInt("PlayerCoins", 510);
  store->SetString("PlayerId", "a1b2c3d4");
  store->BeginReads();
  EXPECT_EQ(store->GetInt("PlayerCoins"), 510);
  store->BeginReads();  // nested
  EXPECT_TRUE(store->HasKey("PlayerId"));
  // Ends the inner batch alone. The outer one goes on, so pairs may be nested and the last
  // EndReads is the one that counts.
  store->EndReads();
  EXPECT_EQ(store->GetString("PlayerId"), "a1b2c3d4");
  // A write among the reads is committed at once, and the reads after it see it.
  store->SetInt("PlayerCoins", 680);
  // Seen from outside while the batch is still open: the write is not held back until the reads
  // end.
  EXPECT_EQ(QueryOther(path, coins), "680");
  EXPECT_EQ(store->GetInt("PlayerCoins"), 680);
  ASSERT_TRUE(store->Find("PlayerCoins"));
  EXPECT_EQ(std::get<int64_t>(store->Find("PlayerCoins")->value), 680);
  // So is a delete, and a sync point puts everything into the file.
  store->DeleteKey("PlayerId");
  EXPECT_EQ(QueryOther(path, "SELECT count(*) FROM preferences WHERE key = 'PlayerId'"), "0");
  EXPECT_FALSE(store->HasKey("PlayerId"));
  store->Sync();
  EXPECT_EQ(store_files::QueryFileAlone(path, coins), "680");
  const auto page = std::stoul(QueryOther(path, "PRAGMA page_size"));
  EXPECT_LE(fs::file_size(path + "-wal"), 32u + 24u + page);
  EXPECT_EQ(store->GetInt("PlayerCoins"), 680);
  store->EndReads();
  // An open read would keep the log from being reset, so "0" here shows that the batch has let go
  // of it.
  EXPECT_EQ(QueryOther(path, checkpoint), "0");
  store->EndReads();  // one too many: nothing to end
  EXPECT_EQ(store->GetInt("PlayerCoins"), 680);
  EXPECT_EQ(QueryOther(path, checkpoint), "0");
  // The facade's batch ends with its object, on the store it began on.
  engine::Preferences::SetStore(std::move(store));
  {
    engine::Preferences::ReadBatch reads;
    EXPECT_EQ(engine::Preferences::GetInt("PlayerCoins"), 680);
  }
  EXPECT_EQ(QueryOther(path, checkpoint), "0");
  {
    engine::Preferences::ReadBatch reads;
    EXPECT_EQ(engine::Preferences::GetInt("PlayerCoins"), 680);
    // The batch object is destroyed after its store is gone. Its end has to notice that and not
    // reach for the closed store.
    engine::Preferences::SetStore(nullptr);  // the store closes with the reads still open
    EXPECT_EQ(QueryOther(path, checkpoint), "0");
  }
  engine::Preferences::SetStore(nullptr);
}

TEST(SqlitePreferences, AStoreOfEarlierBuildsIsAdoptedAndMarked) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  // Ends up without the application id, so opening has to recognise the store by its table and
  // then write the mark itself.
  WriteUnmarkedStore(path);
  engine::ScopedLogCapture log;
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("PlayerCoins"), 680);
  EXPECT_EQ(store->GetString("PlayerId"), "a1b2c3d4");
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Preferences: Marked the store [" + path +
                                                   "] as a preference store"});
  EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
  // The mark is in the file's own header at once.
  EXPECT_EQ(store_files::QueryFileAlone(path, "PRAGMA application_id"),
            std::to_string(engine::preferences_file::kApplicationId));
  store.reset();
  // The mark is written once: after this, opening the same store again must not report it a second
  // time.
  log->Clear();
  store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log->Records().empty());
}

// A store is made with small pages; a store made with other pages (as earlier builds made them)
// keeps them and is read, written, synced and checked for a damaged log just the same.
TEST(SqlitePreferences, FreshStoresHaveSmallPagesAndEveryStoreKeepsItsOwn) {
  // Statements that make a store by hand with the mark, the schema number, the table and one row,
  // so that a page size other than the usual one can be tried.
  const std::string ours =
      "PRAGMA application_id = " + std::to_string(engine::preferences_file::kApplicationId) +
      "; PRAGMA user_version = 1; " + engine::preferences_file::kTableSql +
      "; INSERT INTO preferences VALUES ('PlayerCoins', 1, 680)";
  auto withPages = [&](int size) {
    return [ours, size](const std::string& path) {
      // The page size comes first, since SQLite fixes it once the file is written and does not
      // change it in WAL mode. Later statements would find it settled.
      ASSERT_TRUE(store_files::ExecOther(path, "PRAGMA page_size = " + std::to_string(size) +
                                                   "; PRAGMA journal_mode=WAL; " + ours));
    };
  };
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;  // none: no file yet
    size_t page;
    int coins;  // what the store holds when it opens
  };
  const std::vector<Case> cases = {
      {"a fresh store", nullptr, 1024, 0},
      {"a store of ours with 4 KB pages", withPages(4096), 4096, 680},
      {"a store of ours with 64 KB pages", withPages(65536), 65536, 680},
      {"an unmarked store of earlier builds", WriteUnmarkedStore, 4096, 680},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    // An empty function stands for a path without a file, so Open has to make the store itself.
    if (c.make) c.make(path);
    auto store = SqlitePreferences::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    EXPECT_EQ(store->GetInt("PlayerCoins"), c.coins);
    EXPECT_EQ(QueryOther(path, "PRAGMA page_size"), std::to_string(c.page));

    // Spreads 30 writes over Key0 to Key3. The last one, i = 30, lands on Key2 because 30 % 4 = 2,
    // and that is the value looked for after the sync point.
    for (int i = 1; i <= 30; ++i) store->SetInt("Key" + std::to_string(i % 4), i);
    store->SetInt("PlayerCoins", 700);
    // As a kill would leave it: its log is whole, and a damaged frame in it is told apart.
    store_files::SnapshotFiles(path, dir / "killed.sqlite");
    const std::string log = ReadBytes(dir / "killed.sqlite-wal");
    const size_t frame = 24 + c.page;
    ASSERT_GE(log.size(), 32 + 3 * frame);
    EXPECT_FALSE(engine::preferences_file::WalDropsFrames(dir / "killed.sqlite-wal"));
    // Changes a byte in the middle of the second frame's page: past the 32-byte header, one whole
    // frame and the next frame's 24 bytes. For 1024-byte pages that is 32 + 1048 + 24 + 512 =
    // 1616.
    WriteBytes(dir / "killed.sqlite-wal", Flipped(log, 32 + frame + 24 + c.page / 2));
    EXPECT_TRUE(engine::preferences_file::WalDropsFrames(dir / "killed.sqlite-wal"));

    store->Sync();
    EXPECT_LE(fs::file_size(path + "-wal"), 32u + frame);
    EXPECT_EQ(store_files::QueryFileAlone(path, "SELECT value FROM preferences WHERE key = 'Key2'"),
              "30");
    store.reset();
    store = SqlitePreferences::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("PlayerCoins"), 700);
    // Neither syncing nor reopening may rebuild the file with the page size used for fresh stores.
    EXPECT_EQ(QueryOther(path, "PRAGMA page_size"), std::to_string(c.page));
    EXPECT_EQ(QueryOther(path, "PRAGMA integrity_check"), "ok");
  }
}

// Files that are not a store of ours, or that SQLite cannot read: each is set aside as it was,
// with the files beside it, and a fresh store starts.
TEST(SqlitePreferences, WhatIsNotAReadableStoreOfOursIsSetAsideByteForByte) {
  TempDir source;
  // The bytes of a good closed store are the starting point for the cut and flipped cases, so each
  // of them differs from a valid file in one respect.
  const std::string store = ReadBytes(WriteClosedStore(source, "store.sqlite"));
  const size_t page = store_files::PageSizeOf(store);
  // With a single page, the case cut to one page and a bit would have nothing to cut.
  ASSERT_GT(store.size(), page);
  std::string random(3000, '\0');
  // Looks random but is the same on each run: index 1 gives 7919 >> 3 = 989, whose low byte is
  // 221.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919u) >> 3);

  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // in the log line
  };
  auto bytes = [](std::string b) { return [b](const std::string& p) { WriteBytes(p, b); }; };
  auto withSql = [](std::string sql) {
    return [sql](const std::string& p) { ASSERT_TRUE(store_files::ExecOther(p, sql)); };
  };
  // The flipped offsets are fields of SQLite's file header. Bytes 18 and 19 go from 2 to 3, and
  // byte 47 from 4 to 5. Byte 16 is the high byte of the page size: 0x03 turns 1024 (0x0400) into
  // 1792 (0x0700), which is not a power of two.
  const std::vector<Case> cases = {
      {"empty file", bytes(""), "the file is empty"},
      {"random bytes", bytes(random), "file is not a database"},
      {"text", bytes("somebody's notes"), "file is not a database"},
      {"cut to 50 bytes", bytes(store.substr(0, 50)), "the file is cut short"},
      {"cut to 1000 bytes", bytes(store.substr(0, 1000)), ""},
      {"cut to one page and a bit", bytes(store.substr(0, page + 4)), ""},
      {"write version 3 (byte 18)", bytes(Flipped(store, 18, 0x01)), "its header is damaged"},
      {"read version 3 (byte 19)", bytes(Flipped(store, 19, 0x01)), "its header is damaged"},
      {"schema format 5 (byte 47)", bytes(Flipped(store, 47, 0x01)), "its header is damaged"},
      {"page size 1000", bytes(Flipped(store, 16, 0x03)), "its header is damaged"},
      {"another program's database",
       withSql("CREATE TABLE scores (name TEXT, points INTEGER); "
               "INSERT INTO scores VALUES ('ada', 3)"),
       "it is not a preference store"},
      {"another program's database in WAL mode",
       withSql("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)"),
       "it is not a preference store"},
      {"a preferences table of another shape",
       withSql("CREATE TABLE preferences (name TEXT, data BLOB); "
               "INSERT INTO preferences VALUES ('x', 'y')"),
       "it is not a preference store"},
      {"our table marked by another program",
       withSql(std::string("PRAGMA application_id = 1234; ") + kOldSchema),
       "it belongs to another program (application id 1234)"},
      {"our mark on other tables",
       withSql(
           "PRAGMA application_id = " + std::to_string(engine::preferences_file::kApplicationId) +
           "; PRAGMA user_version = 1; CREATE TABLE t (x)"),
       "it is marked as a preference store but its tables differ"},
      // This build cannot keep progress in it; the build that wrote it finds it aside, whole.
      {"a store of a later schema",
       withSql(
           "PRAGMA application_id = " + std::to_string(engine::preferences_file::kApplicationId) +
           "; PRAGMA user_version = 2; CREATE TABLE preferences2 (x)"),
       "it was written by a later version of the store (schema 2)"},
      {"an extra table beside ours", withSql(std::string(kOldSchema) + "; CREATE TABLE extra (x)"),
       "it is not a preference store"},
      {"journal files without a store",
       [](const std::string& p) { WriteBytes(p + "-wal", "a log of something else"); },
       "journal files lie there without a store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    c.make(path);
    // The content is taken before Open runs, by suffix, and a missing file gets no entry. The two
    // loops below then check both directions: what was there has moved unchanged, and nothing else
    // appeared beside it.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (fs::exists(path + suffix)) before[suffix] = ReadBytes(path + suffix);
    // A case that made no file would pass the loops below without checking anything.
    ASSERT_FALSE(before.empty());

    engine::ScopedLogCapture log;
    auto opened = SqlitePreferences::Open(path);
    ASSERT_NE(opened, nullptr);
    const std::string aside = path + ".unreadable-1";
    for (const auto& [suffix, content] : before)
      EXPECT_EQ(ReadBytes(aside + suffix), content) << "[" << suffix << "]";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      if (!before.count(suffix)) {
        EXPECT_FALSE(fs::exists(aside + suffix)) << "[" << suffix << "]";
      }
    ASSERT_EQ(log->Records().size(), 1u);
    EXPECT_EQ(log->Records()[0].level, engine::LogLevel::Error);
    const std::string& line = log->Records()[0].text;
    // Searching backwards from position 0 can match just at the start, so this tests how the line
    // begins.
    EXPECT_EQ(line.rfind("Preferences: The store [" + path + "] is not readable (", 0), 0u) << line;
    EXPECT_NE(line.find("); moved it to [" + aside + "] and started a fresh store"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // The fresh store is ours and keeps what it is given.
    opened->SetInt("PlayerCoins", 10);
    // Closed first, because the path cannot be opened twice; the value then has to come from the
    // fresh file.
    opened.reset();
    opened = SqlitePreferences::Open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetInt("PlayerCoins"), 10);
  }
}

TEST(SqlitePreferences, ADamagedLogIsReportedAndTheFileStillOpens) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> damage;  // the log's new bytes
    bool warned;
    int coins, level;  // what the store reads afterwards
  };
  // Checksums in the log build on one another, so damage in the header or the first frame makes
  // all later frames unusable and the file's 510 and 4 remain. Cutting the last frame loses just
  // the commit of level 5, while the coins from the frame before stay at 680.
  const std::vector<Case> cases = {
      {"as the kill left it", [](const std::string& w) { return w; }, false, 680, 5},
      // The whole log is dropped: both commits after the sync are lost, and the game says so.
      {"header checksum (byte 24)", [](const std::string& w) { return Flipped(w, 24); }, true, 510,
       4},
      {"inside the first frame's page",
       [](const std::string& w) { return Flipped(w, 32 + 24 + 100); }, true, 510, 4},
      // A write cut short by the kill: only that uncommitted write is missing.
      {"cut inside its last frame",
       [](const std::string& w) { return w.substr(0, w.size() - 100); }, false, 680, 4},
      {"no log at all", [](const std::string&) { return std::string(); }, false, 510, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = WriteKilledStore(dir, "preferences.sqlite");
    const std::string log0 = ReadBytes(path + "-wal");
    const size_t frame = 24 + store_files::PageSizeOf(ReadBytes(path));
    // The log has to hold more than two frames, or the cases would not be able to tell losing
    // everything from losing the last commit.
    ASSERT_GT(log0.size(), 32u + 2 * frame);
    WriteBytes(path + "-wal", c.damage(log0));
    engine::ScopedLogCapture log;
    auto store = SqlitePreferences::Open(path);
    ASSERT_NE(store, nullptr);
    // A bad log does not make the file itself unreadable, so the store stays in place and opens
    // with what the file holds.
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    EXPECT_EQ(log->Contains("Preferences: The store's log [" + path +
                            "-wal] was damaged and could not be read to its end; recent progress "
                            "may be missing"),
              c.warned);
    EXPECT_EQ(store->GetInt("PlayerCoins"), c.coins);
    EXPECT_EQ(store->GetInt("TellingTimeLevel"), c.level);
  }
}

TEST(SqlitePreferences, SurroundingsThatKeepTheStoreFromUseLeaveEverythingAsItIs) {
  TempDir dir;
  engine::ScopedLogCapture log;
  SqlitePreferences::Failure failure = SqlitePreferences::Failure::None;

  // A folder at the path.
  fs::create_directory(dir / "folder");
  EXPECT_EQ(SqlitePreferences::Open(dir / "folder", &failure), nullptr);
  // Unavailable covers surroundings that do not allow use of the path; a store that is already
  // open is reported as InUse.
  EXPECT_EQ(failure, SqlitePreferences::Failure::Unavailable);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(log->Contains("Preferences: Unable to open the store [" + (dir / "folder") +
                            "]: it is a folder"));

  // A read-only file, and a store in a read-only folder.
  const std::string file = WriteClosedStore(dir, "read-only.sqlite");
  fs::create_directory(dir / "shut");
  const std::string inShut = WriteClosedStore(dir, "shut/preferences.sqlite");
  // Kept to show afterwards that the refused openings did not change a byte of either store.
  const std::string fileBytes = ReadBytes(file), shutBytes = ReadBytes(inShut);
  {
    // The guards apply within this block. The contents are compared after it, when the paths are
    // no longer held read-only.
    store_files::ReadOnlyPath readOnlyFile(file), readOnlyFolder(dir / "shut");
    if (!readOnlyFile.active() || !readOnlyFolder.active())
      GTEST_SKIP() << "this file system cannot make a file read-only";
    for (const std::string& path : {file, inShut}) {
      SCOPED_TRACE(path);
      log->Clear();
      EXPECT_EQ(SqlitePreferences::Open(path, &failure), nullptr);
      EXPECT_EQ(failure, SqlitePreferences::Failure::Unavailable);
      EXPECT_TRUE(log->ContainsSubstring("Preferences: Unable to open the store [" + path + "]"));
      // A file that cannot be written is not a damaged one, so it must not be set aside.
      EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    }
  }
  EXPECT_EQ(ReadBytes(file), fileBytes);
  EXPECT_EQ(ReadBytes(inShut), shutBytes);
}

TEST(SqlitePreferences, OneStoreIsOpenOnceAtATime) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  auto first = SqlitePreferences::Open(path);
  ASSERT_NE(first, nullptr);
  first->SetInt("PlayerCoins", 5);
  engine::ScopedLogCapture log;
  SqlitePreferences::Failure failure = SqlitePreferences::Failure::None;
  EXPECT_EQ(SqlitePreferences::Open(path, &failure), nullptr);
  EXPECT_EQ(failure, SqlitePreferences::Failure::InUse);
  EXPECT_TRUE(log->Records().empty());  // what it means is the caller's to say
  // Closing the first store frees the path; nothing else has to be cleaned up before it can be
  // opened again.
  first.reset();
  auto second = SqlitePreferences::Open(path, &failure);
  ASSERT_NE(second, nullptr);
  // The earlier refusal left InUse in this variable, so a successful Open has to set it back to
  // None.
  EXPECT_EQ(failure, SqlitePreferences::Failure::None);
  EXPECT_EQ(second->GetInt("PlayerCoins"), 5);
}

// A game killed while it writes: every write it reported committed is there when the store is
// opened again, and the store is never set aside.
TEST(SqlitePreferences, AStoreKilledMidWriteKeepsEveryCommittedWrite) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  // The rounds share one path, so each child starts from what the previous kill left behind and
  // recovery is tried on a store that was itself recovered.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      // Opened after the fork because an SQLite connection must not be carried into a child
      // process. The parent holds none at this point: its store from the round before closed with
      // the loop body.
      auto store = SqlitePreferences::Open(path);
      // Leaves at once, without running destructors or the test framework's exit handlers in the
      // child.
      if (!store) ::_exit(1);
      for (int i = store->GetInt("PlayerCoins") + 1;; ++i) {
        store->SetInt("PlayerCoins", i);
        store->SetString("Last", std::to_string(i));
        // Sync points are mixed in, so the kill can meet a log just folded as well as a long one.
        if (i % 50 == 0) store->Sync();
        // The number is sent after both writes have returned, so any number the parent reads
        // stands for two finished commits. A pipe takes this few bytes whole, and the parent never
        // sees half a number.
        if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(2);
      }
    }
    ::close(pipeFds[1]);
    int committed = 0, value = 0;
    // Waits for 120, 240 and then 360, so each child gets to work before it is killed. If the
    // child ends early, the read fails, because the parent has closed its own writing end, and the
    // loop stops.
    while (committed < 120 * (round + 1) &&
           ::read(pipeFds[0], &value, sizeof value) == sizeof value)
      committed = value;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Tells a killed child from one that gave up by itself with code 1 or 2, which would make the
    // round meaningless.
    ASSERT_TRUE(WIFSIGNALED(status));

    engine::ScopedLogCapture log;
    auto store = SqlitePreferences::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log->Records().empty());
    EXPECT_FALSE(fs::exists(path + ".unreadable-1"));
    // At least, not exactly: the child keeps writing between the last number read here and the
    // kill.
    EXPECT_GE(store->GetInt("PlayerCoins"), committed);
    // The kill may fall between the two writes of a round, never inside one.
    const int coins = store->GetInt("PlayerCoins");
    const std::string last = store->GetString("Last");
    // The coins are written first and the text second, so a kill between them leaves the text one
    // behind: coins 131 go with "131" or "130".
    EXPECT_TRUE(last == std::to_string(coins) || last == std::to_string(coins - 1)) << last;
    EXPECT_EQ(QueryOther(path, "PRAGMA integrity_check"), "ok");
  }
}

TEST(SqlitePreferences, FindTellsWhatAKeyHolds) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  store->SetInt("int", 7);
  store->SetFloat("float", 2.5f);
  store->SetString("text", "abc");
  // Values no build writes, as a damaged or edited file may hold them.
  ASSERT_TRUE(store_files::ExecOther(
      path,
      "INSERT INTO preferences VALUES ('big', 1, 99999999999), ('real', 1, 1e300), "
      "('null', 1, NULL), ('odd', 7, 'x'), ('blob', 3, x'4142'), ('huge', 2, 1e300)"));
  using Type = engine::StoredPreference::Type;
  struct Case {
    const char* key;
    Type type;
    std::string text;
  };
  // The type column decides the type, whatever the value looks like: "real" stays an int although
  // it holds 1e300, and the unknown type 7 becomes Other. The blob's bytes 41 and 42 are the
  // letters AB.
  const Case cases[] = {
      {"int", Type::Int, "7"},       {"float", Type::Float, "2.5"},
      {"text", Type::String, "abc"}, {"big", Type::Int, "99999999999"},
      {"real", Type::Int, "1e+300"}, {"null", Type::Int, "NULL"},
      {"odd", Type::Other, "x"},     {"blob", Type::String, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto found = store->Find(c.key);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->type, c.type);
    EXPECT_EQ(found->Text(), c.text);
  }
  EXPECT_FALSE(store->Find("missing").has_value());
  // 99999999999 is above the largest int, 2147483647, so the default is given and not a cut-off
  // number. Find still shows the full value.
  EXPECT_EQ(store->GetInt("big", -1), -1);
  // Stored as type int, so a float getter does not take it, even though the value in the column is
  // a real number.
  EXPECT_EQ(store->GetFloat("real", -1.f), -1.f);
  // No float holds it: the default, not a conversion out of range.
  EXPECT_EQ(store->GetFloat("huge", -1.f), -1.f);

  MemoryPreferences memory;
  memory.SetInt("int", 7);
  memory.SetFloat("float", 2.5f);
  memory.SetString("text", "abc");
  // Just the three ordinary values are compared, as the odd rows can come about in a file but not
  // through the setters.
  for (const Case& c : {cases[0], cases[1], cases[2]}) {
    auto found = memory.Find(c.key);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->type, c.type);
    EXPECT_EQ(found->Text(), c.text);
  }
}

// --- the process-wide store ---

TEST(Preferences, ForwardsToTheStoreInUse) {
  // Without a store of its own the facade still accepts and returns values, so callers need no
  // check before using it.
  engine::Preferences::SetStore(nullptr);
  engine::Preferences::SetInt("a", 1);
  EXPECT_EQ(engine::Preferences::GetInt("a"), 1);

  auto mine = std::make_unique<MemoryPreferences>();
  // The facade takes ownership, and this pointer is for looking at the store directly. It is valid
  // until the next SetStore.
  MemoryPreferences* raw = mine.get();
  engine::Preferences::SetStore(std::move(mine));
  // The new store starts with its own content; values from the one before are not carried over.
  EXPECT_FALSE(engine::Preferences::HasKey("a"));
  engine::Preferences::SetFloat("f", 0.5f);
  engine::Preferences::SetString("s", "x");
  EXPECT_EQ(raw->GetFloat("f"), 0.5f);
  EXPECT_EQ(engine::Preferences::GetString("s"), "x");
  EXPECT_EQ(engine::Preferences::GetFloat("missing", 2.f), 2.f);
  engine::Preferences::DeleteKey("s");
  EXPECT_FALSE(raw->HasKey("s"));
  engine::Preferences::DeleteAll();
  EXPECT_FALSE(raw->HasKey("f"));
  EXPECT_EQ(&engine::Preferences::Store(), raw);

  engine::Preferences::SetStore(nullptr);
  EXPECT_NE(&engine::Preferences::Store(), nullptr);
}

TEST(Preferences, TheUserDataFolderFollowsTheEnvironment) {
  // An optional keeps an unset variable apart from an empty one. The text is copied because the
  // pointer from getenv may not survive the setenv calls that follow.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  // Also used to set up the cases. A missing value removes the variable, so the case without
  // XDG_DATA_HOME is really without it.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      ::setenv(name, v->c_str(), 1);
    else
      ::unsetenv(name);
  };
  auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // XDG_DATA_HOME counts when it holds an absolute path; "relative" is passed over and the folder
  // under HOME is used.
  const Case cases[] = {
      {"/data", "/home/kid", "/data"},
      {"relative", "/home/kid", "/home/kid/.local/share"},
      {"", "/home/kid", "/home/kid/.local/share"},
      {nullptr, "/home/kid", "/home/kid/.local/share"},
  };
  for (const auto& c : cases) {
    restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    restore("HOME", std::string(c.home));
    EXPECT_EQ(engine::UserDataFolder(), c.expected);
  }
  // The environment belongs to the whole process, so both variables are put back for the tests
  // that run after this one.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
