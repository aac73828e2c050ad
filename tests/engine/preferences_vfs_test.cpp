// The layer that writes a log frame's header and page in one call: whatever SQLite asks of a log
// file through it, every call answers exactly as through the default file system, and the file
// ends with the same bytes.
#include "engine/preferences_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/support/store_files.h"

namespace {

using store_files::ReadBytes;
using store_files::TempDir;
using store_files::WriteBytes;

// A log file opened through a file system, as SQLite opens the log beside a store.
class LogFile {
 public:
  // SQLite has the caller supply the memory for an open file, at least szOsFile bytes, so room_
  // must outlive every use of file_. The path is kept as a member because a file system may hold
  // on to the pointer given to xOpen until xClose.
  LogFile(sqlite3_vfs* vfs, std::string path)
      : path_(std::move(path)), room_(static_cast<size_t>(vfs->szOsFile) + 16) {
    // The vector starts zeroed, so pMethods is null until xOpen sets it; open() and Close() both
    // rely on that to recognise a file that never opened.
    file_ = reinterpret_cast<sqlite3_file*>(room_.data());
    int outFlags = 0;
    openResult_ =
        vfs->xOpen(vfs, path_.c_str(), file_,
                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_WAL, &outFlags);
  }
  ~LogFile() { Close(); }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool open() const { return openResult_ == SQLITE_OK && file_->pMethods; }
  const sqlite3_io_methods& calls() const { return *file_->pMethods; }
  sqlite3_file* file() { return file_; }
  // Clears pMethods after closing, so the destructor does nothing after an explicit Close and
  // xClose runs once. The test closes by hand to see the code the destructor would drop.
  int Close() {
    if (!file_->pMethods) return SQLITE_OK;
    const int rc = file_->pMethods->xClose(file_);
    file_->pMethods = nullptr;
    return rc;
  }

 private:
  std::string path_;
  std::vector<char> room_;
  sqlite3_file* file_;
  int openResult_;
};

struct Call {
  enum Kind { Write, Read, Truncate, Sync, Size } kind;
  sqlite3_int64 at;  // where (Truncate: the new size)
  int amount = 0;    // bytes written or read
};

// Bytes of a call's own, told apart from every other call's.
std::string BytesOf(size_t call, int amount) {
  std::string bytes(static_cast<size_t>(amount), '\0');
  // Call 0 starts 1, 8, 15 and call 1 starts 132, 139, 146, so bytes from the wrong call or at a
  // shifted offset show up; a run repeats only after 256 bytes.
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((call * 131 + i * 7 + 1) & 0xff);
  return bytes;
}

// What a call answered: its code, and what it read or measured.
std::string Answer(LogFile& log, size_t index, const Call& c) {
  sqlite3_file* f = log.file();
  switch (c.kind) {
    case Call::Write: {
      const std::string bytes = BytesOf(index, c.amount);
      return std::to_string(log.calls().xWrite(f, bytes.data(), c.amount, c.at));
    }
    case Call::Read: {
      // The filler shows which bytes a read left untouched: a read past the end zero-fills the
      // missing tail and reports a short read, and both must match.
      std::string out(static_cast<size_t>(c.amount), '?');
      const int rc = log.calls().xRead(f, out.data(), c.amount, c.at);
      return std::to_string(rc) + ":" + out;
    }
    case Call::Truncate:
      return std::to_string(log.calls().xTruncate(f, c.at));
    case Call::Sync:
      return std::to_string(log.calls().xSync(f, SQLITE_SYNC_NORMAL));
    case Call::Size: {
      sqlite3_int64 size = -1;
      const int rc = log.calls().xFileSize(f, &size);
      return std::to_string(rc) + ":" + std::to_string(size);
    }
  }
  return "";
}

}  // namespace

TEST(PreferencesVfs, EveryCallOnALogAnswersAsWithoutTheLayerAndLeavesTheSameBytes) {
  // Must hold before the lookup: sqlite3_vfs_find takes null as a request for the default file
  // system, which would then be compared with itself.
  ASSERT_NE(engine::preferences_vfs::Name(), nullptr);
  sqlite3_vfs* joined = sqlite3_vfs_find(engine::preferences_vfs::Name());
  sqlite3_vfs* plain = sqlite3_vfs_find(nullptr);
  ASSERT_NE(joined, nullptr);
  ASSERT_NE(joined, plain);

  using K = Call::Kind;
  const Call logHeader{K::Write, 0, 32};
  struct Case {
    const char* name;
    std::vector<Call> calls;
  };
  // Offsets follow the log's layout: a 32-byte log header, then frames of a 24-byte header and a
  // page, so the first page starts at 56 and the next frame at 56 + 1024 = 1080. Some cases break
  // that pattern: a page at 57 leaves a one-byte gap, and a header at 20 covers the last 12 bytes
  // of the log header.
  const std::vector<Case> cases = {
      {"frames, each a header and then its page",
       {logHeader,
        {K::Write, 32, 24},
        {K::Write, 56, 1024},
        {K::Write, 1080, 24},
        {K::Write, 1104, 1024}}},
      {"the largest page", {logHeader, {K::Write, 32, 24}, {K::Write, 56, 65536}}},
      {"a header, then a read of it", {logHeader, {K::Write, 32, 24}, {K::Read, 32, 24}}},
      {"a header, then a read past the end", {{K::Write, 32, 24}, {K::Read, 40, 100}}},
      {"a header, then a write elsewhere",
       {logHeader, {K::Write, 32, 24}, {K::Write, 4000, 1024}, {K::Read, 0, 5024}}},
      {"a header, then a page that does not follow it",
       {logHeader, {K::Write, 32, 24}, {K::Write, 57, 1024}, {K::Read, 0, 1081}}},
      {"a header over the end of another write",
       {logHeader, {K::Write, 20, 24}, {K::Write, 44, 1024}, {K::Read, 0, 1068}}},
      {"two headers in a row",
       {logHeader, {K::Write, 32, 24}, {K::Write, 56, 24}, {K::Write, 80, 1024}}},
      {"a header, then the size", {logHeader, {K::Write, 5000, 24}, {K::Size, 0}}},
      {"a header, then a truncation inside it",
       {logHeader, {K::Write, 32, 24}, {K::Truncate, 40}, {K::Size, 0}}},
      {"a header, then a sync", {logHeader, {K::Write, 32, 24}, {K::Sync, 0}, {K::Size, 0}}},
      {"a header left when the file closes", {logHeader, {K::Write, 32, 24}}},
      {"a page rewritten in place without its header",
       {logHeader,
        {K::Write, 32, 24},
        {K::Write, 56, 1024},
        {K::Write, 56, 1024},
        {K::Read, 32, 1048}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A log lies beside its store.
    WriteBytes(dir / "through-layer", "");
    WriteBytes(dir / "without-layer", "");
    {
      LogFile through(joined, dir / "through-layer-wal");
      LogFile without(plain, dir / "without-layer-wal");
      ASSERT_TRUE(through.open());
      ASSERT_TRUE(without.open());
      for (size_t i = 0; i < c.calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Answer(through, i, c.calls[i]), Answer(without, i, c.calls[i]));
      }
      EXPECT_EQ(through.Close(), SQLITE_OK);
      EXPECT_EQ(without.Close(), SQLITE_OK);
    }
    // Read only after both files have closed, so a header with no page after it must have reached
    // the file by then.
    const std::string bytes = ReadBytes(dir / "without-layer-wal");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(ReadBytes(dir / "through-layer-wal"), bytes);
  }
}
