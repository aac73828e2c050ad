// The device's key-value store: int, float and text by key. Reading a key stored with another
// type answers the default.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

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
};

// Lives only as long as the process; for tests and as the fallback.
class MemoryPreferences : public PreferenceStore {
 public:
  int GetInt(std::string_view key, int defaultValue = 0) override;
  float GetFloat(std::string_view key, float defaultValue = 0.f) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") override;
  void SetInt(std::string_view key, int value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  std::map<std::string, std::variant<int, float, std::string>, std::less<>> values_;
};

// One SQLite file in WAL mode; every change is committed before the call returns.
class SqlitePreferences : public PreferenceStore {
 public:
  // Opens (or creates) the store at path, creating parent folders. A file that is not a
  // readable store is renamed aside ("<path>.unreadable-<n>", never overwriting a file), the
  // error is logged with both paths, and a fresh store starts at path. Answers nullptr (and
  // logs) only when even a fresh store cannot be made.
  static std::unique_ptr<SqlitePreferences> Open(const std::string& path);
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

  const std::string& path() const { return path_; }

 private:
  struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
  };
  SqlitePreferences(std::string path, sqlite3* db, Statements statements);
  // Runs the prepared lookup; answers false when the key is missing or stored with another type.
  bool Find(std::string_view key, int type);
  void Store(sqlite3_stmt* stmt, std::string_view key, const char* what);

  std::string path_;
  sqlite3* db_;
  Statements stmts_;
};

// $XDG_DATA_HOME/quorin-time/preferences.sqlite, else
// $HOME/.local/share/quorin-time/preferences.sqlite.
std::string DefaultPreferencesPath();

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
};

}  // namespace engine
