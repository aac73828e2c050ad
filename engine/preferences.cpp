#include "engine/preferences.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/log.h"
#include "engine/preferences_file.h"

namespace engine {

std::string StoredPreference::Text() const {
  constexpr size_t kLongest = 80;  // a log line holds the start of a long text
  if (const auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
  }
  if (const auto* s = std::get_if<std::string>(&value))
    return s->size() > kLongest ? s->substr(0, kLongest) + "..." : *s;
  return "NULL";
}

// --- MemoryPreferences ---

namespace {

template <class T, class Map>
const T* FindIn(const Map& m, std::string_view key) {
  auto it = m.find(key);
  if (it == m.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

// The room the pools hold from the start: entries and keys (up to kLongKey bytes) for more keys
// than a player's store has, and texts of up to kLongText bytes, kTextsOfEachLength of each
// length the pools tell apart.
constexpr size_t kEntries = 256;
constexpr size_t kLongKey = 64;
constexpr size_t kTextsOfEachLength = 64;
constexpr size_t kLongText = 256;

}  // namespace

MemoryPreferences::MemoryPreferences() : values_(&pool_) {
  // Takes the pools' first chunks now: blocks taken and given back at once, which the pools keep.
  std::vector<void*> taken;
  taken.reserve(kEntries);
  auto takeRoom = [&](size_t bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) taken.push_back(pool_.allocate(bytes));
    for (void* block : taken) pool_.deallocate(block, bytes);
    taken.clear();
  };
  takeRoom(sizeof(std::pmr::string) + sizeof(Value) + 4 * sizeof(void*), kEntries);
  for (size_t bytes = 8; bytes <= kLongText; bytes += 8)
    takeRoom(bytes, bytes <= kLongKey ? kEntries : kTextsOfEachLength);
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) {
  const int* v = FindIn<int>(values_, key);
  return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) {
  const float* v = FindIn<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) {
  const std::pmr::string* v = FindIn<std::pmr::string>(values_, key);
  return v ? std::string(*v) : std::string(defaultValue);
}

// A key written before keeps its entry (and a text its storage): a write of a known key
// allocates nothing.
void MemoryPreferences::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(key, value);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
  auto it = values_.find(key);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(key, value);
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::pmr::string(value, &pool_));
  } else if (auto* text = std::get_if<std::pmr::string>(&it->second)) {
    text->assign(value);
  } else {
    it->second = std::pmr::string(value, &pool_);
  }
}

bool MemoryPreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

void MemoryPreferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

void MemoryPreferences::DeleteAll() { values_.clear(); }

std::optional<StoredPreference> MemoryPreferences::Find(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  StoredPreference p;
  if (const int* i = std::get_if<int>(&it->second)) {
    p.type = StoredPreference::Type::Int;
    p.value = int64_t{*i};
  } else if (const float* f = std::get_if<float>(&it->second)) {
    p.type = StoredPreference::Type::Float;
    p.value = static_cast<double>(*f);
  } else {
    p.type = StoredPreference::Type::String;
    p.value = std::string(std::get<std::pmr::string>(it->second));
  }
  return p;
}

// --- SqlitePreferences ---

namespace {

namespace file = preferences_file;
using Verdict = file::Inspection::Verdict;

// The type column: what the value was saved as.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

constexpr const char* kGet = "SELECT type, value FROM preferences WHERE key = ?1";
constexpr const char* kSet =
    "INSERT INTO preferences (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kHas = "SELECT 1 FROM preferences WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM preferences";
constexpr const char* kBegin = "BEGIN";  // deferred: the first read takes the look
constexpr const char* kCommit = "COMMIT";

void Finalize(sqlite3_stmt*& stmt) {
  if (stmt) sqlite3_finalize(stmt);
  stmt = nullptr;
}

std::string Message(sqlite3* db, int code) {
  std::string message = db ? sqlite3_errmsg(db) : "";
  if (message.empty() || message == "not an error") message = sqlite3_errstr(code);
  return message;
}

// Runs one statement to completion; answers the text of the first column of its first row.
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

// Bound without a copy: every statement is stepped and then reset, its bindings cleared, while
// the caller's text is still there.
void Bind(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// Runs a prepared statement without rows to its end and readies it for the next time; answers
// whether it succeeded, else the reason.
bool StepOnce(sqlite3* db, sqlite3_stmt* stmt, std::string* reason) {
  const int rc = sqlite3_step(stmt);
  const bool done = rc == SQLITE_DONE;
  if (!done) *reason = Message(db, rc);
  sqlite3_reset(stmt);
  return done;
}

// Clears a statement for its next use, whatever happened in this one.
struct StatementReset {
  sqlite3_stmt* stmt;
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Opens the checked file for writing and sets the connection up: WAL, commits that do not wait
// for the disk, and the mark for a store that has none yet. Answers null with the reason.
sqlite3* Connect(const std::string& path, const file::Inspection& inspection, std::string* error) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  auto fail = [&](int code) -> sqlite3* {
    *error = Message(db, code);
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  if (inspection.needsRollback) {
    // The first read plays the journal back; what it leaves is checked like any store.
    file::Inspection again = file::CheckContents(db);
    if (again.verdict != Verdict::Ours) {
      *error = "after playing back its journal: " + again.reason;
      sqlite3_close(db);
      return nullptr;
    }
  }
  std::string mode;
  rc = RunAndRead(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc);
  if (mode != "wal") {
    *error = "it keeps the journal mode [" + mode + "]";
    sqlite3_close(db);
    return nullptr;
  }
  // In WAL mode NORMAL commits to the log without a sync: a crash or kill of the process keeps
  // every commit; only a power cut can undo those since the last sync point.
  rc = RunAndRead(db, "PRAGMA synchronous=NORMAL", nullptr);
  // A log started again after a sync point is cut down to what its first commit wrote.
  if (rc == SQLITE_OK) rc = RunAndRead(db, "PRAGMA journal_size_limit=0", nullptr);
  if (rc == SQLITE_OK && inspection.verdict == Verdict::Unmarked) {
    const std::string mark =
        "BEGIN IMMEDIATE; PRAGMA application_id = " + std::to_string(file::kApplicationId) +
        "; PRAGMA user_version = " + std::to_string(file::kSchemaVersion) + "; COMMIT";
    rc = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) return fail(rc);
  return db;
}

}  // namespace

std::unique_ptr<SqlitePreferences> SqlitePreferences::Open(const std::string& path,
                                                           Failure* failure) {
  if (failure) *failure = Failure::None;
  auto fail = [failure](Failure why) -> std::unique_ptr<SqlitePreferences> {
    if (failure) *failure = why;
    return nullptr;
  };
  auto unable = [&](const std::string& reason) {
    Log::Error("Preferences: Unable to open the store [" + path + "]: " + reason);
    return fail(Failure::Unavailable);
  };
  if (path.empty()) {
    Log::Error("Preferences: Unable to open the store: the path is empty");
    return fail(Failure::Unavailable);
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

  FileLock lock;
  std::string error;
  switch (lock.TryTake(path + ".lock", &error)) {
    case FileLock::Result::Taken:
      break;
    case FileLock::Result::HeldElsewhere:
      return fail(Failure::InUse);  // not logged: the caller knows what it means to it
    case FileLock::Result::Failed:
      return unable("unable to lock it (" + error + ")");
  }

  file::Inspection inspection = file::Inspect(path);
  switch (inspection.verdict) {
    case Verdict::Ours:
    case Verdict::Unmarked:
      break;
    case Verdict::Unavailable:
      return unable(inspection.reason);
    case Verdict::NotOurs: {
      std::string aside;
      if (!file::MoveAside(path, &aside, &error)) {
        Log::Error("Preferences: The store [" + path + "] is not readable (" + inspection.reason +
                   ") and could not be moved aside (" + error + "); it is left untouched");
        return fail(Failure::Unavailable);
      }
      Log::Error("Preferences: The store [" + path + "] is not readable (" + inspection.reason +
                 "); moved it to [" + aside + "] and started a fresh store");
      [[fallthrough]];
    }
    case Verdict::Missing:
      if (!file::CreateFresh(path, &error)) return unable("unable to create it (" + error + ")");
      inspection = file::Inspection{};
      inspection.verdict = Verdict::Ours;
      break;
  }

  sqlite3* db = Connect(path, inspection, &error);
  if (!db) return unable(error);
  if (inspection.walFramesDropped) {
    Log::Warning("Preferences: The store's log [" + path +
                 "-wal] was damaged and could not be read to its end; recent progress may be "
                 "missing");
  }

  Statements s;
  const std::pair<sqlite3_stmt**, const char*> wanted[] = {
      {&s.get, kGet},     {&s.set, kSet},     {&s.has, kHas},      {&s.del, kDelete},
      {&s.clear, kClear}, {&s.begin, kBegin}, {&s.commit, kCommit}};
  for (const auto& [slot, sql] : wanted) {
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc != SQLITE_OK) {
      const std::string reason = Message(db, rc);
      for (const auto& entry : wanted) Finalize(*entry.first);
      sqlite3_close(db);
      return unable(reason);
    }
  }
  std::unique_ptr<SqlitePreferences> store(new SqlitePreferences(path, db, s, std::move(lock)));
  if (inspection.verdict == Verdict::Unmarked)
    Log::Notice("Preferences: Marked the store [" + path + "] as a preference store");
  // Folds in whatever log a previous run left (and the mark), and starts the next log now, so
  // that not even the first write waits for the disk.
  store->Sync();
  return store;
}

SqlitePreferences::SqlitePreferences(std::string path, sqlite3* db, Statements statements,
                                     FileLock lock)
    : path_(std::move(path)), db_(db), stmts_(statements), lock_(std::move(lock)) {}

SqlitePreferences::~SqlitePreferences() {
  StopReading();
  Finalize(stmts_.get);
  Finalize(stmts_.set);
  Finalize(stmts_.has);
  Finalize(stmts_.del);
  Finalize(stmts_.clear);
  Finalize(stmts_.begin);
  Finalize(stmts_.commit);
  // The last connection folds the log into the file (with a sync) before the lock is let go.
  sqlite3_close(db_);
}

void SqlitePreferences::BeginReads() { ++readDepth_; }

void SqlitePreferences::EndReads() {
  if (readDepth_ > 0 && --readDepth_ == 0) StopReading();
}

void SqlitePreferences::StartReading() {
  if (readDepth_ == 0 || reading_) return;
  // Deferred: the first read takes the look at the store the following ones share.
  std::string reason;
  reading_ = StepOnce(db_, stmts_.begin, &reason);
  if (!reading_)
    Log::Warning("Preferences: Unable to share a look at the store [" + path_ +
                 "] between reads: " + reason);
}

void SqlitePreferences::StopReading() {
  if (!reading_) return;
  reading_ = false;
  if (sqlite3_get_autocommit(db_)) return;  // already ended by SQLite itself
  std::string reason;
  if (!StepOnce(db_, stmts_.commit, &reason)) {
    Log::Warning("Preferences: Unable to end a look at the store [" + path_ +
                 "] shared between reads: " + reason);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

bool SqlitePreferences::FindTyped(std::string_view key, int type) {
  StartReading();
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
  if (!FindTyped(key, kTypeInt) || sqlite3_column_type(stmts_.get, 1) != SQLITE_INTEGER) {
    return defaultValue;
  }
  sqlite3_int64 v = sqlite3_column_int64(stmts_.get, 1);
  if (v < INT_MIN || v > INT_MAX) return defaultValue;
  return static_cast<int>(v);
}

float SqlitePreferences::GetFloat(std::string_view key, float defaultValue) {
  StatementReset reset{stmts_.get};
  if (!FindTyped(key, kTypeFloat)) return defaultValue;
  switch (sqlite3_column_type(stmts_.get, 1)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: {
      const double v = sqlite3_column_double(stmts_.get, 1);
      // A finite value beyond the float range has no float to be (the infinities do).
      if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return defaultValue;
      return static_cast<float>(v);
    }
    case SQLITE_NULL:
      return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
    default:
      return defaultValue;
  }
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) {
  StatementReset reset{stmts_.get};
  if (!FindTyped(key, kTypeString) || sqlite3_column_type(stmts_.get, 1) != SQLITE_TEXT) {
    return std::string(defaultValue);
  }
  const unsigned char* text = sqlite3_column_text(stmts_.get, 1);
  int bytes = sqlite3_column_bytes(stmts_.get, 1);
  if (!text) return std::string(defaultValue);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

std::optional<StoredPreference> SqlitePreferences::Find(std::string_view key) {
  StartReading();
  StatementReset reset{stmts_.get};
  Bind(stmts_.get, 1, key);
  int rc = sqlite3_step(stmts_.get);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE)
      Log::Error("Preferences: Unable to read [" + std::string(key) + "]: " + sqlite3_errmsg(db_));
    return std::nullopt;
  }
  StoredPreference p;
  if (sqlite3_column_type(stmts_.get, 0) == SQLITE_INTEGER) {
    switch (sqlite3_column_int64(stmts_.get, 0)) {
      case kTypeInt:
        p.type = StoredPreference::Type::Int;
        break;
      case kTypeFloat:
        p.type = StoredPreference::Type::Float;
        break;
      case kTypeString:
        p.type = StoredPreference::Type::String;
        break;
      default:
        break;
    }
  }
  switch (sqlite3_column_type(stmts_.get, 1)) {
    case SQLITE_INTEGER:
      p.value = int64_t{sqlite3_column_int64(stmts_.get, 1)};
      break;
    case SQLITE_FLOAT:
      p.value = sqlite3_column_double(stmts_.get, 1);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(stmts_.get, 1);
      const int size = sqlite3_column_bytes(stmts_.get, 1);
      p.value = bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size))
                      : std::string();
      break;
    }
    default:
      break;  // NULL
  }
  return p;
}

void SqlitePreferences::Store(sqlite3_stmt* stmt, std::string_view key, const char* what) {
  StopReading();  // the write commits on its own, now
  changedSinceSync_ = true;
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
  StartReading();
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
  StopReading();
  changedSinceSync_ = true;
  StatementReset reset{stmts_.clear};
  if (sqlite3_step(stmts_.clear) != SQLITE_DONE) {
    Log::Error(std::string("Preferences: Unable to delete every key: ") + sqlite3_errmsg(db_));
  }
}

void SqlitePreferences::Sync() {
  StopReading();  // a reader of our own would keep the log from starting again
  if (!changedSinceSync_) return;
  // RESTART rather than TRUNCATE: the same three syncs (the log, the file, the next log's
  // header), but the log is not first cut to nothing, the slowest step of a sync point on ext4,
  // and the next header is synced in place; the commit below then cuts the log to its first frame.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(RESTART)", -1, &stmt, nullptr);
  int busy = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    busy = sqlite3_column_int(stmt, 0);
    rc = SQLITE_OK;
  }
  std::string reason = rc != SQLITE_OK ? Message(db_, rc) : "";
  sqlite3_finalize(stmt);
  if (rc == SQLITE_OK && busy) reason = "another connection is reading it";
  if (!reason.empty()) {
    Log::Warning("Preferences: Unable to sync the store [" + path_ + "]: " + reason);
    return;
  }
  changedSinceSync_ = false;
  // Starting the next log syncs its header: done here, the write after a sync point does not
  // wait for the disk. The value written is the one already there; its commit truncates the
  // log to this one frame (journal_size_limit).
  const std::string start = "PRAGMA user_version = " + std::to_string(file::kSchemaVersion);
  rc = sqlite3_exec(db_, start.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK)
    Log::Warning("Preferences: Unable to sync the store [" + path_ + "]: " + Message(db_, rc));
}

int SqlitePreferences::synchronousLevel() const {
  std::string value;
  return RunAndRead(db_, "PRAGMA synchronous", &value) == SQLITE_OK ? std::atoi(value.c_str()) : -1;
}

// --- the user's data folder and the process-wide store ---

std::string UserDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return dataHome;  // relative values are to be ignored
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw && pw->pw_dir ? pw->pw_dir : nullptr;
  }
  return std::string(home && home[0] ? home : ".") + "/.local/share";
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
std::optional<StoredPreference> Preferences::Find(std::string_view key) {
  return Store().Find(key);
}
void Preferences::Sync() { Store().Sync(); }

Preferences::ReadBatch::ReadBatch() : store_(&Store()) { store_->BeginReads(); }

Preferences::ReadBatch::~ReadBatch() {
  if (Current().get() == store_) store_->EndReads();
}

}  // namespace engine
