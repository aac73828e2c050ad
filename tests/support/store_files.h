// Files for the store tests: a temporary folder per test, whole-file reads and writes, and SQL run
// through a connection of the test's own.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace store_files {

// A folder of its own, removed afterwards (with its permissions put back first).
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "store-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  ~TempDir() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own; answers the first column of the first
// row, or "<none>".
inline std::string QueryOther(const std::string& path, const std::string& sql,
                              int flags = SQLITE_OPEN_READWRITE) {
  sqlite3* db = nullptr;
  std::string value = "<none>";
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return value;
}

// Runs statements on the file through a connection of its own; answers whether all ran.
inline bool ExecOther(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// What the file alone holds, without the log beside it: a copy of just the file, read. Shows what
// a checkpoint has put on disk.
inline std::string QueryFileAlone(const std::string& path, const std::string& sql) {
  const std::string copy = path + ".alone";
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  std::filesystem::copy_file(path, copy, ec);
  if (ec) return "<no copy>";
  std::string value = QueryOther(copy, sql, SQLITE_OPEN_READONLY);
  std::filesystem::remove(copy, ec);
  std::filesystem::remove(copy + "-shm", ec);
  std::filesystem::remove(copy + "-wal", ec);
  return value;
}

// The page size a store's file gives in its header (bytes 16 and 17; 1 stands for 65536), or 0
// when the bytes are too few to hold one.
inline size_t PageSizeOf(const std::string& storeBytes) {
  if (storeBytes.size() < 100) return 0;
  const size_t size = (static_cast<size_t>(static_cast<unsigned char>(storeBytes[16])) << 8) |
                      static_cast<unsigned char>(storeBytes[17]);
  return size == 1 ? 65536 : size;
}

// Copies the file and its log as they are at this moment, as a kill would leave them (the index
// beside them is rebuilt on the next open).
inline void SnapshotFiles(const std::string& from, const std::string& to) {
  for (const char* suffix : {"", "-wal"}) {
    std::error_code ec;
    std::filesystem::remove(to + suffix, ec);
    if (Exists(from + suffix)) std::filesystem::copy_file(from + suffix, to + suffix, ec);
  }
}

// Makes a file or folder read-only for as long as it lives: its write permissions go, and where
// that does not bind (a root user), the file system's immutable flag is set too. `active()` says
// whether writing really is refused.
class ReadOnlyPath {
 public:
  explicit ReadOnlyPath(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    std::filesystem::permissions(path_,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, ec);
    if (::access(path_.c_str(), W_OK) == 0) immutable_ = SetImmutable(true);
  }
  ~ReadOnlyPath() {
    if (immutable_) SetImmutable(false);
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
  }
  ReadOnlyPath(const ReadOnlyPath&) = delete;
  ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;
  bool active() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  bool SetImmutable(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
  }
  std::string path_;
  bool immutable_ = false;
};

}  // namespace store_files
