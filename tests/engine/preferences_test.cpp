#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::MemoryPreferences;
using engine::PreferenceStore;
using engine::SqlitePreferences;

// A folder of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own; answers the first column of the first row.
std::string QueryOther(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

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
    if (GetParam() != Backend::Sqlite) return;
    store_.reset();
    store_ = SqlitePreferences::Open(dir_ / "preferences.sqlite");
    ASSERT_NE(store_, nullptr);
  }
  TempDir dir_;
  std::unique_ptr<PreferenceStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest,
                         ::testing::Values(Backend::Memory, Backend::Sqlite), [](const auto& info) {
                           return info.param == Backend::Memory ? "Memory" : "Sqlite";
                         });

TEST_P(PreferenceStoreTest, KeepsEachTypeExactly) {
  const std::string tricky = "it's \"quoted\"; DROP TABLE preferences; -- \xc3\xa9t\xc3\xa9";
  store_->SetInt("min", INT_MIN);
  store_->SetInt("max", INT_MAX);
  store_->SetFloat("tenth", 0.1f);
  store_->SetFloat("time", 17.76f);
  store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store_->SetFloat("inf", std::numeric_limits<float>::infinity());
  store_->SetString(tricky, tricky);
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
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan", 1.f)));
}

TEST_P(PreferenceStoreTest, MissingOrOtherTypeAnswersTheDefault) {
  store_->SetInt("int", 7);
  store_->SetFloat("float", 2.5f);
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
  store_->DeleteKey("z");
  Reopen();
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("a", 9), 9);
  EXPECT_TRUE(store_->HasKey("b"));

  store_->DeleteAll();
  Reopen();
  EXPECT_FALSE(store_->HasKey("b"));
  EXPECT_FALSE(store_->HasKey("c"));
  store_->SetInt("after", 1);
  EXPECT_EQ(store_->GetInt("after"), 1);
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
    sqlite3_exec(db, "CREATE TABLE preferences (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO preferences VALUES ('x', 'y')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  engine::ScopedLogCapture log;
  auto store = SqlitePreferences::Open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(log->ContainsSubstring("moved it to [" + path + ".unreadable-1]"));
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

// --- the process-wide store ---

TEST(Preferences, ForwardsToTheStoreInUse) {
  engine::Preferences::SetStore(nullptr);
  engine::Preferences::SetInt("a", 1);
  EXPECT_EQ(engine::Preferences::GetInt("a"), 1);

  auto mine = std::make_unique<MemoryPreferences>();
  MemoryPreferences* raw = mine.get();
  engine::Preferences::SetStore(std::move(mine));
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

TEST(Preferences, DefaultPathFollowsTheUserDataFolder) {
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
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
  const Case cases[] = {
      {"/data", "/home/kid", "/data/quorin-time/preferences.sqlite"},
      {"relative", "/home/kid", "/home/kid/.local/share/quorin-time/preferences.sqlite"},
      {"", "/home/kid", "/home/kid/.local/share/quorin-time/preferences.sqlite"},
      {nullptr, "/home/kid", "/home/kid/.local/share/quorin-time/preferences.sqlite"},
  };
  for (const auto& c : cases) {
    restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    restore("HOME", std::string(c.home));
    EXPECT_EQ(engine::DefaultPreferencesPath(), c.expected);
  }
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
