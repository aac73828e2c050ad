#include "engine/preferences_file.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::preferences_file {

namespace {

using Verdict = Inspection::Verdict;

Inspection Make(Verdict verdict, std::string reason = {}) {
  Inspection in;
  in.verdict = verdict;
  in.reason = std::move(reason);
  return in;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool AnySidecar(const std::string& path) {
  for (const char* suffix : kSidecars)
    if (Exists(path + suffix)) return true;
  return false;
}

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

uint32_t Big32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t Little32(const unsigned char* p) {
  return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
}

bool IsPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// Reads up to `size` bytes from the start of the file; answers how many, or -1.
ssize_t ReadStart(const std::string& path, unsigned char* out, size_t size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, out + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return static_cast<ssize_t>(got);
}

// The fields of the 100-byte database header that SQLite relies on to read the file at all.
bool HeaderIsSound(const unsigned char* h) {
  uint32_t pageSize = (uint32_t{h[16]} << 8) | h[17];
  if (pageSize == 1) pageSize = 65536;
  if (!IsPageSize(pageSize)) return false;
  if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return false;  // journal modes
  if (pageSize - h[20] < 480) return false;                            // usable page size
  if (h[21] != 64 || h[22] != 32 || h[23] != 32) return false;         // payload fractions
  if (Big32(h + 44) > 4) return false;                                 // schema format
  if (Big32(h + 56) > 3) return false;                                 // text encoding
  return true;
}

// SQLite's running checksum over 32-bit words of the log, in the log's byte order.
struct WalChecksum {
  bool bigEndian;
  uint32_t s0 = 0, s1 = 0;
  void Add(const unsigned char* data, size_t bytes) {
    for (size_t i = 0; i + 8 <= bytes; i += 8) {
      const uint32_t a = bigEndian ? Big32(data + i) : Little32(data + i);
      const uint32_t b = bigEndian ? Big32(data + i + 4) : Little32(data + i + 4);
      s0 += a + s1;
      s1 += b + s0;
    }
  }
};

// A read of the file through SQLite failed this way: damage, or something around the file.
bool IsDamage(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_RANGE:
      return true;
    default:
      return code == SQLITE_IOERR_SHORT_READ;
  }
}

std::string Reason(sqlite3* db, int code) {
  std::string message = db ? sqlite3_errmsg(db) : "";
  if (message.empty() || message == "not an error") message = sqlite3_errstr(code);
  return message;
}

// Steps the statement to its first row. Answers the result code (SQLITE_ROW when there is one).
int FirstRow(sqlite3* db, const char* sql, sqlite3_stmt** stmt) {
  int rc = sqlite3_prepare_v2(db, sql, -1, stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_step(*stmt);
}

int ReadInt(sqlite3* db, const char* sql, int64_t* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = FirstRow(db, sql, &stmt);
  if (rc == SQLITE_ROW) *out = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW ? SQLITE_OK : (rc == SQLITE_DONE ? SQLITE_ERROR : rc);
}

// Whether the schema is exactly the store's one table with its key index.
int SchemaIsTheStores(sqlite3* db, bool* matches) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &stmt,
                              nullptr);
  if (rc != SQLITE_OK) return rc;
  bool table = false, index = false, other = false;
  auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(stmt, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("<null>");
  };
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string type = text(0), name = text(1), owner = text(2), sql = text(3);
    if (type == "table" && name == "preferences" && sql == kTableSql) {
      table = true;
    } else if (type == "index" && name == "sqlite_autoindex_preferences_1" &&
               owner == "preferences" && sqlite3_column_type(stmt, 3) == SQLITE_NULL) {
      index = true;
    } else {
      other = true;
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  *matches = table && index && !other;
  return SQLITE_OK;
}

// CheckContents, also answering the first SQLite error met (SQLITE_OK when none).
Inspection Check(sqlite3* db, int* error) {
  *error = SQLITE_OK;
  auto failed = [&](int rc) {
    *error = rc;
    return Make(IsDamage(rc) ? Verdict::NotOurs : Verdict::Unavailable, Reason(db, rc));
  };
  int64_t app = 0, version = 0;
  int rc = ReadInt(db, "PRAGMA application_id", &app);
  if (rc == SQLITE_OK) rc = ReadInt(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return failed(rc);
  bool shape = false;
  rc = SchemaIsTheStores(db, &shape);
  if (rc != SQLITE_OK) return failed(rc);

  Inspection in;
  if (app == kApplicationId && version == kSchemaVersion) {
    in = shape ? Make(Verdict::Ours)
               : Make(Verdict::NotOurs, "it is marked as a preference store but its tables differ");
  } else if (app == kApplicationId && version > kSchemaVersion) {
    // Kept aside whole for the build that wrote it; this one needs a store it can keep.
    return Make(Verdict::NotOurs, "it was written by a later version of the store (schema " +
                                      std::to_string(version) + ")");
  } else if (app == kApplicationId) {
    return Make(Verdict::NotOurs, "its schema version " + std::to_string(version) + " is unknown");
  } else if (app == 0 && version == 0) {
    in = shape ? Make(Verdict::Unmarked) : Make(Verdict::NotOurs, "it is not a preference store");
  } else {
    return Make(Verdict::NotOurs,
                "it belongs to another program (application id " + std::to_string(app) + ")");
  }
  if (in.verdict == Verdict::NotOurs) return in;

  sqlite3_stmt* stmt = nullptr;
  rc = FirstRow(db, "PRAGMA quick_check", &stmt);
  std::string result;
  if (rc == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    result = t ? reinterpret_cast<const char*>(t) : "";
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return failed(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
  if (result != "ok") return Make(Verdict::NotOurs, "integrity check: " + result);
  return in;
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

bool SyncPath(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void RemoveWithSidecars(const std::string& path) {
  ::unlink(path.c_str());
  for (const char* suffix : kSidecars) ::unlink((path + suffix).c_str());
}

}  // namespace

Inspection CheckContents(sqlite3* db) {
  int error = SQLITE_OK;
  return Check(db, &error);
}

bool WalDropsFrames(const std::string& walPath) {
  int fd = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 32) return false;  // no header written yet
  const auto size = static_cast<uint64_t>(st.st_size);
  unsigned char header[32];
  if (::pread(fd, header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;

  const uint32_t magic = Big32(header);
  const uint32_t pageSize = Big32(header + 8);
  WalChecksum sum{(magic & 1) != 0};
  sum.Add(header, 24);
  const bool headerSound = (magic == 0x377f0682 || magic == 0x377f0683) &&
                           Big32(header + 4) == 3007000 && IsPageSize(pageSize) &&
                           sum.s0 == Big32(header + 24) && sum.s1 == Big32(header + 28);
  // A header is written whole before any frame: a bad one in front of frames loses them all.
  if (!headerSound) return size > sizeof header;

  const uint32_t salt1 = Big32(header + 16), salt2 = Big32(header + 20);
  const uint64_t frameSize = 24 + uint64_t{pageSize};
  std::vector<unsigned char> frame(frameSize);
  for (uint64_t at = sizeof header; at + frameSize <= size; at += frameSize) {
    if (::pread(fd, frame.data(), frameSize, static_cast<off_t>(at)) !=
        static_cast<ssize_t>(frameSize))
      return false;
    const uint32_t frameSalt1 = Big32(frame.data() + 8), frameSalt2 = Big32(frame.data() + 12);
    if (frameSalt1 != salt1 || frameSalt2 != salt2) {
      // Each new log counts the first salt up: a frame of an earlier log, left beyond the end of
      // this one, was never part of it. Any other salt is a damaged frame of this log.
      const uint32_t logsBack = salt1 - frameSalt1;
      return !(logsBack >= 1 && logsBack < 65536);
    }
    WalChecksum next = sum;
    next.Add(frame.data(), 8);
    next.Add(frame.data() + 24, pageSize);
    if (Big32(frame.data()) == 0 || next.s0 != Big32(frame.data() + 16) ||
        next.s1 != Big32(frame.data() + 20))
      return true;
    sum = next;
  }
  return false;
}

Inspection Inspect(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Make(Verdict::Unavailable, std::strerror(errno));
    if (Exists(path)) return Make(Verdict::NotOurs, "it is a link to nothing");
    // A log beside no store would be played into the fresh one.
    if (AnySidecar(path)) return Make(Verdict::NotOurs, "journal files lie there without a store");
    return Make(Verdict::Missing);
  }
  if (S_ISDIR(st.st_mode)) return Make(Verdict::Unavailable, "it is a folder");
  if (!S_ISREG(st.st_mode)) return Make(Verdict::Unavailable, "it is not a regular file");
  if (::access(path.c_str(), R_OK) != 0)
    return Make(Verdict::Unavailable, std::string("unable to read it: ") + std::strerror(errno));
  if (::access(path.c_str(), W_OK) != 0)
    return Make(Verdict::Unavailable, std::string("unable to write it: ") + std::strerror(errno));
  // SQLite keeps its log and index beside the file.
  const std::string folder = FolderOf(path);
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Make(Verdict::Unavailable,
                "unable to write in the folder [" + folder + "]: " + std::strerror(errno));
  if (st.st_size == 0) return Make(Verdict::NotOurs, "the file is empty");

  unsigned char header[100] = {};
  const ssize_t got = ReadStart(path, header, sizeof header);
  if (got < 0)
    return Make(Verdict::Unavailable, std::string("unable to read it: ") + std::strerror(errno));
  if (got < 16 || std::memcmp(header, "SQLite format 3", 16) != 0)
    return Make(Verdict::NotOurs, sqlite3_errstr(SQLITE_NOTADB));
  if (got < 100) return Make(Verdict::NotOurs, "the file is cut short");
  if (!HeaderIsSound(header)) return Make(Verdict::NotOurs, "its header is damaged");
  const uint32_t app = Big32(header + 68);
  if (app != 0 && app != static_cast<uint32_t>(kApplicationId))
    return Make(Verdict::NotOurs, "it belongs to another program (application id " +
                                      std::to_string(static_cast<int32_t>(app)) + ")");

  const bool walDropped = WalDropsFrames(path + "-wal");
  // A read-only connection makes an index and an empty log beside a WAL file where none were.
  const bool hadIndex = Exists(path + "-shm"), hadLog = Exists(path + "-wal");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  Inspection in;
  int error = rc;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db, 1);
    in = Check(db, &error);
  } else {
    in = Make(IsDamage(rc) ? Verdict::NotOurs : Verdict::Unavailable, Reason(db, rc));
  }
  sqlite3_close(db);

  if (error == SQLITE_READONLY_ROLLBACK) {
    // A rollback journal waits to be played back, which only a writer may do: our own store is
    // recovered by SQLite, anything else is set aside with its journal as it is.
    const bool marked = app == static_cast<uint32_t>(kApplicationId) &&
                        Big32(header + 60) == static_cast<uint32_t>(kSchemaVersion);
    in = marked ? Make(Verdict::Ours)
                : Make(Verdict::NotOurs, "a journal beside it waits to be played back");
    in.needsRollback = marked;
  }
  const bool usable = in.verdict == Verdict::Ours || in.verdict == Verdict::Unmarked;
  // What is set aside leaves as it came.
  if (!usable && !hadIndex) ::unlink((path + "-shm").c_str());
  struct stat log;
  if (!usable && !hadLog && ::stat((path + "-wal").c_str(), &log) == 0 && log.st_size == 0)
    ::unlink((path + "-wal").c_str());
  in.walFramesDropped = usable && walDropped;
  return in;
}

bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
  const bool hasMain = Exists(path);
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = path + ".unreadable-" + std::to_string(n);
    bool taken = Exists(candidate);
    for (const char* suffix : kSidecars) taken = taken || Exists(candidate + suffix);
    if (taken) continue;
    if (hasMain && !RenameNoReplace(path, candidate, error)) {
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
    SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
    return true;
  }
  *error = "no free name to move it to";
  return false;
}

bool CreateFresh(const std::string& path, std::string* error) {
  // Our own scratch file: whatever a creation cut short left there goes first.
  const std::string scratch = path + ".new";
  RemoveWithSidecars(scratch);
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(scratch.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string mode;
  if (rc == SQLITE_OK) {
    const std::string build = "PRAGMA page_size = " + std::to_string(kNewStorePageSize) +
                              "; BEGIN; PRAGMA application_id = " + std::to_string(kApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; " +
                              kTableSql + "; COMMIT";
    rc = sqlite3_exec(db, build.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    rc = FirstRow(db, "PRAGMA journal_mode=WAL", &stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      mode = t ? reinterpret_cast<const char*>(t) : "";
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
  }
  if (rc != SQLITE_OK || mode != "wal") {
    *error = rc != SQLITE_OK ? Reason(db, rc) : "the folder cannot hold a write-ahead log";
    sqlite3_close(db);
    RemoveWithSidecars(scratch);
    return false;
  }
  // The last connection's close folds the log into the file and removes it.
  rc = sqlite3_close(db);
  if (rc != SQLITE_OK || AnySidecar(scratch) || !SyncPath(scratch, O_RDONLY)) {
    *error = rc != SQLITE_OK ? sqlite3_errstr(rc) : "unable to finish the new file";
    RemoveWithSidecars(scratch);
    return false;
  }
  if (!RenameNoReplace(scratch, path, error)) {
    RemoveWithSidecars(scratch);
    return false;
  }
  SyncPath(FolderOf(path), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace engine::preferences_file
