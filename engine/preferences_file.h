// The preference store's file as seen before SQLite may write to it: what lies at the path and
// whether it is a store of ours, setting a file aside with the journal files beside it, and making
// a fresh store in one step, so that a store at the path is always whole.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace engine::preferences_file {

// The mark of a preference store: SQLite's application_id ("PREF") and user_version (the
// schema's version).
inline constexpr int32_t kApplicationId = 0x50524546;
inline constexpr int32_t kSchemaVersion = 1;
// The page size of a store made now. Every write puts a page into the log and every sync point
// syncs the log, so the smaller page writes and syncs a quarter of the bytes the default 4 KB page
// does; a player's store holds a few kilobytes. A store keeps the page size it was made with.
inline constexpr int kNewStorePageSize = 1024;
// The one table of schema version 1, exactly as SQLite keeps its text.
inline constexpr const char* kTableSql =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Files SQLite keeps beside a database; they belong to it and move with it.
inline constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

struct Inspection {
  enum class Verdict {
    Missing,      // nothing at the path (nor beside it): a fresh store can be made
    Ours,         // a marked store of this schema
    Unmarked,     // a store earlier builds wrote before stores were marked: to be marked
    NotOurs,      // anything else that is a file (a later schema too): to be set aside
    Unavailable,  // the surroundings keep us from using the path
  };
  Verdict verdict = Verdict::Unavailable;
  std::string reason;  // why, for the log (NotOurs and Unavailable)
  // Ours or Unmarked: the write-ahead log holds frames that recovery will not use, so changes
  // committed to it may be lost.
  bool walFramesDropped = false;
  // Ours: a rollback journal has to be played back first; SQLite does so on the first write
  // connection, and the contents are checked again after it.
  bool needsRollback = false;
};

// Looks at the file at path, its header and its write-ahead log byte by byte and then through a
// read-only connection. Writes nothing to the file or its log.
Inspection Inspect(const std::string& path);

// Checks a connection's database: the mark, the schema and SQLite's quick check. Answers Ours,
// Unmarked, NotOurs or Unavailable (when SQLite could not read for other reasons).
Inspection CheckContents(sqlite3* db);

// Whether the write-ahead log at walPath holds frames SQLite's recovery will drop: a damaged
// header in front of frames, or a frame of the current log whose checksum or salt is wrong. A log
// that ends inside a frame (a write cut short) or runs on into frames of an earlier log drops
// nothing that was committed.
bool WalDropsFrames(const std::string& walPath);

// Renames the file and its sidecars to the first free "<path>.unreadable-<n>" without ever
// replacing a file; sidecars alone (the store itself missing) move the same way.
bool MoveAside(const std::string& path, std::string* aside, std::string* error);

// Builds a marked, empty store in WAL mode (with kNewStorePageSize pages) beside path and renames
// it into place; never replaces a file at path.
bool CreateFresh(const std::string& path, std::string* error);

}  // namespace engine::preferences_file
