// The device's key-value store: int, float and text by key. Reading a key stored with another
// type answers the default; Find tells exactly what a key holds, for callers that check what
// they read before they trust it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/file_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A key's entry as the store holds it.
struct StoredPreference {
  enum class Type { Int, Float, String, Other };
  Type type = Type::Other;  // what it was saved as; Other: a kind no store of ours writes
  // The value itself: none (NULL), a whole number, a real number or a text.
  std::variant<std::monostate, int64_t, double, std::string> value;

  // The value as read, for log lines: "NULL", "99999999999", "1e+300", "abc".
  std::string Text() const;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int GetInt(std::string_view key, int defaultValue = 0) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0.f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // The entry of a key; none when the key is missing (or cannot be read, which is logged).
  virtual std::optional<StoredPreference> Find(std::string_view key) = 0;
  // Makes every change so far survive a power cut. Changes already survive a crash or kill of
  // the process when their call returns; this is the slower step, for the moments that allow it.
  virtual void Sync() {}
  // Reads between these share one look at the store instead of taking one each, for a stretch of
  // many reads (a list of levels and their stars). A write, a delete or a sync point in between is
  // still done in full before its call returns. Pairs may nest.
  virtual void BeginReads() {}
  virtual void EndReads() {}
};

// Lives only as long as the process; for tests and as the fallback. Its entries and texts are
// kept in pools whose first room is taken when the store is made: the first writes of new keys
// (keys and texts of up to a few hundred characters) find room there instead of asking the heap.
class MemoryPreferences : public PreferenceStore {
 public:
  MemoryPreferences();
  int GetInt(std::string_view key, int defaultValue = 0) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::optional<StoredPreference> Find(std::string_view key) override;

 private:
  using Value = std::variant<int, float, std::pmr::string>;
  std::pmr::unsynchronized_pool_resource pool_;
  std::pmr::map<std::pmr::string, Value, std::less<>> values_;
};

// One SQLite file in WAL mode with synchronous=NORMAL: every change is committed to the
// write-ahead log before the call returns, without waiting for the disk; Sync checkpoints the
// log into the file with a full sync. The file is marked as a preference store (SQLite's
// application_id and user_version), and the store is locked for as long as it is open.
class SqlitePreferences : public PreferenceStore {
 public:
  // Why Open gave no store.
  enum class Failure {
    None,
    InUse,        // another process (or another open store here) holds the store's lock; the
                  // only failure Open does not log, as its meaning is the caller's to tell
    Unavailable,  // the surroundings: a folder at the path, no permission, a full disk, a lock
                  // held by another program
  };

  // Opens (or creates) the store at path, creating parent folders, and locks it through
  // "<path>.lock" for the store's lifetime. Nothing is written before the file is known to be a
  // store of ours (or one of the unmarked stores earlier builds wrote, which is marked then). A
  // file that is not ours, or that SQLite cannot read, is renamed aside with the journal files
  // beside it ("<path>.unreadable-<n>", never replacing a file), the error names both paths,
  // and a fresh store starts at path. Answers nullptr (logged, and the reason in `failure`)
  // when no store can be used.
  static std::unique_ptr<SqlitePreferences> Open(const std::string& path,
                                                 Failure* failure = nullptr);
  ~SqlitePreferences() override;
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::optional<StoredPreference> Find(std::string_view key) override;
  // A checkpoint with a full sync that starts the log again, truncated to its first frame;
  // nothing to do when nothing changed since the last one.
  void Sync() override;
  // The reads between share one read transaction, begun at the first of them and ended before
  // any write, delete or sync point (and at the end).
  void BeginReads() override;
  void EndReads() override;

  const std::string& path() const { return path_; }
  // The connection's PRAGMA synchronous: 1 (NORMAL) while the store is open.
  int synchronousLevel() const;

 private:
  struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* begin = nullptr;   // the reads' shared transaction
    sqlite3_stmt* commit = nullptr;  // and its end
  };
  SqlitePreferences(std::string path, sqlite3* db, Statements statements, FileLock lock);
  // Runs the prepared lookup; answers false when the key is missing or stored with another type.
  bool FindTyped(std::string_view key, int type);
  void Store(sqlite3_stmt* stmt, std::string_view key, const char* what);
  // Within BeginReads/EndReads: the read transaction the reads share.
  void StartReading();
  void StopReading();

  std::string path_;
  sqlite3* db_;
  Statements stmts_;
  FileLock lock_;
  bool changedSinceSync_ = true;
  int readDepth_ = 0;     // BeginReads not yet ended
  bool reading_ = false;  // the shared read transaction is open
};

// The folder for the user's application data: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share (the account's home folder when HOME is unset).
std::string UserDataFolder();

// Process-wide access used by game code, like a device's preference store.
class Preferences {
 public:
  static PreferenceStore& Store();  // a MemoryPreferences until one is set
  // An empty pointer puts back a fresh MemoryPreferences.
  static void SetStore(std::unique_ptr<PreferenceStore> store);
  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0.f);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static std::optional<StoredPreference> Find(std::string_view key);
  // A sync point: see PreferenceStore::Sync.
  static void Sync();

  // A stretch of reads of the current store sharing one look at it, for the object's life (see
  // PreferenceStore::BeginReads). A store set meanwhile is not affected.
  class ReadBatch {
   public:
    ReadBatch();
    ~ReadBatch();
    ReadBatch(const ReadBatch&) = delete;
    ReadBatch& operator=(const ReadBatch&) = delete;

   private:
    PreferenceStore* store_;
  };
};

}  // namespace engine
