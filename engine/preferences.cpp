#include "engine/preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/log.h"

namespace engine {

// --- MemoryPreferences ---

namespace {

template <class T>
const T* FindTyped(
    const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& m,
    std::string_view key) {
  auto it = m.find(key);
  if (it == m.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

}  // namespace

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) {
  const int* v = FindTyped<int>(values_, key);
  return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) {
  const float* v = FindTyped<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) {
  const std::string* v = FindTyped<std::string>(values_, key);
  return v ? *v : std::string(defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferences::DeleteAll() { values_.clear(); }

// --- SqlitePreferences ---

namespace {

// The type column: what the value was saved as.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kGet = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM preferences";

// Files SQLite keeps beside the store; they belong to it and move with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

enum class OpenStatus { Ok, Unreadable, Failed };

struct Opened {
  OpenStatus status = OpenStatus::Failed;
  std::string message;
  sqlite3* db = nullptr;
};

bool IsUnreadableCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement to completion and answers the text of its first column of the first row.
int RunAndRead(sqlite3* db, const char* sql, std::string* firstValue) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *firstValue = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void Finalize(sqlite3_stmt*& stmt) {
  if (stmt) sqlite3_finalize(stmt);
  stmt = nullptr;
}

// Any non-empty SQLite file starts with these 16 bytes.
bool HasForeignHeader(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;  // missing or unreadable: SQLite will say which
  char header[16] = {};
  in.read(header, sizeof(header));
  std::streamsize got = in.gcount();
  return got > 0 && (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0);
}

// Opens the file and checks that it is a store this game can use.
Opened TryOpen(const std::string& path) {
  Opened result;
  // Checked before SQLite touches it, so the journal files beside it are kept as they are.
  if (HasForeignHeader(path)) {
    result.status = OpenStatus::Unreadable;
    result.message = sqlite3_errstr(SQLITE_NOTADB);
    return result;
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](OpenStatus status, int code) {
    result.status = status;
    result.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (result.message.empty() || result.message == "not an error") {
      result.message = sqlite3_errstr(code);
    }
    sqlite3_close(db);
    return result;
  };
  if (rc != SQLITE_OK) return fail(OpenStatus::Failed, rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);

  std::string value;
  rc = RunAndRead(db, "PRAGMA quick_check", &value);
  if (rc != SQLITE_OK)
    return fail(IsUnreadableCode(rc) ? OpenStatus::Unreadable : OpenStatus::Failed, rc);
  if (value != "ok") {
    result.status = OpenStatus::Unreadable;
    result.message = "integrity check: " + value;
    sqlite3_close(db);
    return result;
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    result.status = OpenStatus::Failed;
    result.message = "the file is read-only";
    sqlite3_close(db);
    return result;
  }
  rc = RunAndRead(db, "PRAGMA journal_mode=WAL", &value);
  if (rc != SQLITE_OK)
    return fail(IsUnreadableCode(rc) ? OpenStatus::Unreadable : OpenStatus::Failed, rc);
  if (value != "wal") {
    Log::Warning("Preferences: The store [" + path + "] keeps the journal mode [" + value + "]");
  }
  // FULL makes each commit durable in WAL mode too.
  rc = RunAndRead(db, "PRAGMA synchronous=FULL", nullptr);
  if (rc == SQLITE_OK) rc = RunAndRead(db, kSchema, nullptr);
  if (rc != SQLITE_OK)
    return fail(IsUnreadableCode(rc) ? OpenStatus::Unreadable : OpenStatus::Failed, rc);

  // A file made by something else may hold a table of the same name in another shape.
  for (const char* sql : {kGet, kSet, kHas, kDelete, kClear}) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) {
      bool foreign = (rc & 0xff) == SQLITE_ERROR || IsUnreadableCode(rc);
      return fail(foreign ? OpenStatus::Unreadable : OpenStatus::Failed, rc);
    }
  }

  result.status = OpenStatus::Ok;
  result.db = db;
  return result;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames without ever replacing an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to, std::string* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    *error = std::strerror(errno);
    return false;
  }
  // The file system cannot refuse a replace by itself: link then unlink is just as safe.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) {
    *error = std::strerror(errno);
    return false;
  }
  if (Exists(to)) {
    *error = "the target exists";
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  *error = std::strerror(errno);
  return false;
}

// Moves the store and its sidecar files to the first free "<path>.unreadable-<n>".
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = path + ".unreadable-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kSidecars) taken = taken || Exists(candidate + suffix);
    if (taken) continue;
    if (!RenameNoReplace(path, candidate, error)) {
      if (Exists(candidate)) continue;  // someone took the name just now
      return false;
    }
    *aside = candidate;
    for (const char* suffix : kSidecars) {
      if (Exists(path + suffix) && !RenameNoReplace(path + suffix, candidate + suffix, error)) {
        // A stale journal left beside a fresh store would be replayed into it.
        *error = "unable to move [" + path + suffix + "]: " + *error;
        return false;
      }
    }
    return true;
  }
  *error = "no free name to move it to";
  return false;
}

void Bind(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT,
                      SQLITE_UTF8);
}

// Clears a statement for its next use, whatever happened in this one.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path) {
  if (path.empty()) {
    Log::Error("Preferences: Unable to open the store: the path is empty");
    return nullptr;
  }
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
      Log::Error("Preferences: Unable to create the folder [" + parent.string() +
                 "]: " + ec.message());
    }
  }

  Opened opened = TryOpen(path);
  if (opened.status == OpenStatus::Unreadable) {
    std::string aside, error;
    if (!MoveAside(path, &aside, &error)) {
      Log::Error("Preferences: The store [" + path + "] is not readable (" + opened.message +
                 ") and could not be moved aside (" + error + "); it is left untouched");
      return nullptr;
    }
    Log::Error("Preferences: The store [" + path + "] is not readable (" + opened.message +
               "); moved it to [" + aside + "] and started a fresh store");
    opened = TryOpen(path);
  }
  if (opened.status != OpenStatus::Ok) {
    Log::Error("Preferences: Unable to open the store [" + path + "]: " + opened.message);
    return nullptr;
  }

  Statements s;
  const std::pair<sqlite3_stmt**, const char*> wanted[] = {
      {&s.get, kGet}, {&s.set, kSet}, {&s.has, kHas}, {&s.del, kDelete}, {&s.clear, kClear}};
  for (const auto& [slot, sql] : wanted) {
    int rc = sqlite3_prepare_v3(opened.db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc != SQLITE_OK) {
      Log::Error("Preferences: Unable to open the store [" + path +
                 "]: " + sqlite3_errmsg(opened.db));
      for (const auto& entry : wanted) Finalize(*entry.first);
      sqlite3_close(opened.db);
      return nullptr;
    }
  }
  return std::unique_ptr<SqlitePreferences>(new SqlitePreferences(path, opened.db, s));
}

SqlitePreferences::SqlitePreferences(std::string path, sqlite3* db, Statements statements)
    : path_(std::move(path)), db_(db), stmts_(statements) {}

SqlitePreferences::~SqlitePreferences() {
  Finalize(stmts_.get);
  Finalize(stmts_.set);
  Finalize(stmts_.has);
  Finalize(stmts_.del);
  Finalize(stmts_.clear);
  sqlite3_close(db_);
}

bool SqlitePreferences::Find(std::string_view key, int type) {
  Bind(stmts_.get, 1, key);
  int rc = sqlite3_step(stmts_.get);
  if (rc == SQLITE_ROW) return sqlite3_column_int(stmts_.get, 0) == type;
  if (rc != SQLITE_DONE) {
    Log::Error("Preferences: Unable to read [" + std::string(key) + "]: " + sqlite3_errmsg(db_));
  }
  return false;
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) {
  StatementReset reset{stmts_.get};
  if (!Find(key, kTypeInt) || sqlite3_column_type(stmts_.get, 1) != SQLITE_INTEGER) {
    return defaultValue;
  }
  sqlite3_int64 v = sqlite3_column_int64(stmts_.get, 1);
  if (v < INT_MIN || v > INT_MAX) return defaultValue;
  return static_cast<int>(v);
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) {
  StatementReset reset{stmts_.get};
  if (!Find(key, kTypeFloat)) return defaultValue;
  switch (sqlite3_column_type(stmts_.get, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      return static_cast<float>(sqlite3_column_double(stmts_.get, 1));
    case SQLITE_NULL:
      return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
    default:
      return defaultValue;
  }
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) {
  StatementReset reset{stmts_.get};
  if (!Find(key, kTypeString) || sqlite3_column_type(stmts_.get, 1) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(stmts_.get, 1);
  int bytes = sqlite3_column_bytes(stmts_.get, 1);
  if (!text) return std::string(defaultValue);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

void SqlitePreferences::Store(sqlite3_stmt* stmt, std::string_view key, const char* what) {
  if (sqlite3_step(stmt) != SQLITE_DONE) {
    Log::Error(std::string("Preferences: Unable to ") + what + " [" + std::string(key) +
               "]: " + sqlite3_errmsg(db_));
  }
}

void SqlitePreferences::SetInt(std::string_view key, int value) {
  StatementReset reset{stmts_.set};
  Bind(stmts_.set, 1, key);
  sqlite3_bind_int(stmts_.set, 2, kTypeInt);
  sqlite3_bind_int64(stmts_.set, 3, value);
  Store(stmts_.set, key, "save");
}

void SqlitePreferences::SetFloat(std::string_view key, float value) {
  StatementReset reset{stmts_.set};
  Bind(stmts_.set, 1, key);
  sqlite3_bind_int(stmts_.set, 2, kTypeFloat);
  sqlite3_bind_double(stmts_.set, 3, static_cast<double>(value));  // every float is exact here
  Store(stmts_.set, key, "save");
}

void SqlitePreferences::SetString(std::string_view key, std::string_view value) {
  StatementReset reset{stmts_.set};
  Bind(stmts_.set, 1, key);
  sqlite3_bind_int(stmts_.set, 2, kTypeString);
  Bind(stmts_.set, 3, value);
  Store(stmts_.set, key, "save");
}

bool SqlitePreferences::HasKey(std::string_view key) {
  StatementReset reset{stmts_.has};
  Bind(stmts_.has, 1, key);
  int rc = sqlite3_step(stmts_.has);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) {
    Log::Error("Preferences: Unable to read [" + std::string(key) + "]: " + sqlite3_errmsg(db_));
  }
  return false;
}

void SqlitePreferences::DeleteKey(std::string_view key) {
  StatementReset reset{stmts_.del};
  Bind(stmts_.del, 1, key);
  Store(stmts_.del, key, "delete");
}

void SqlitePreferences::DeleteAll() {
  StatementReset reset{stmts_.clear};
  if (sqlite3_step(stmts_.clear) != SQLITE_DONE) {
    Log::Error(std::string("Preferences: Unable to delete every key: ") + sqlite3_errmsg(db_));
  }
}

// --- default path and the process-wide store ---

std::string DefaultPreferencesPath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (dataHome && dataHome[0] == '/') {  // relative values are to be ignored
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw && pw->pw_dir ? pw->pw_dir : nullptr;
    }
    base = std::string(home && home[0] ? home : ".") + "/.local/share";
  }
  return base + "/quorin-time/preferences.sqlite";
}

namespace {

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

PreferenceStore& Preferences::Store() {
  auto& store = Current();
  if (!store) store = std::make_unique<MemoryPreferences>();
  return *store;
}

void Preferences::SetStore(std::unique_ptr<PreferenceStore> store) {
  Current() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

int Preferences::GetInt(std::string_view key, int def) { return Store().GetInt(key, def); }
float Preferences::GetFloat(std::string_view key, float def) { return Store().GetFloat(key, def); }
std::string Preferences::GetString(std::string_view key, std::string_view def) {
  return Store().GetString(key, def);
}
void Preferences::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }

}  // namespace engine
