// The store's file before SQLite writes to it: reading a write-ahead log for frames recovery will
// drop, setting files aside without replacing any, and making a fresh store in one step.
#include "engine/preferences_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/preferences.h"
#include "tests/support/store_files.h"

namespace {

namespace fs = std::filesystem;
using store_files::ReadBytes;
using store_files::TempDir;
using store_files::WriteBytes;
namespace file = engine::preferences_file;

// The log of a store killed after three commits since its last sync.
std::string KilledLog(const TempDir& dir) {
  const std::string live = dir / "live.sqlite";
  auto store = engine::SqlitePreferences::Open(live);
  EXPECT_NE(store, nullptr);
  if (!store) return "";
  store->Sync();
  for (int i = 1; i <= 3; ++i) store->SetInt("PlayerCoins", i * 100);
  return ReadBytes(live + "-wal");
}

// The log with the frame at `at` made a frame of the log before: the first salt one less, the
// second another.
std::string EarlierLogFrame(std::string log, size_t at) {
  uint32_t salt = 0;
  for (int i = 0; i < 4; ++i) salt = (salt << 8) | static_cast<unsigned char>(log[16 + i]);
  --salt;
  for (int i = 0; i < 4; ++i) log[at + 8 + i] = static_cast<char>(salt >> (24 - 8 * i));
  log[at + 12] = static_cast<char>(log[at + 12] ^ 0x5a);
  return log;
}

}  // namespace

TEST(PreferencesFile, ALogDropsFramesOnlyWhenDamagedNotWhenCutShort) {
  TempDir dir;
  const std::string log = KilledLog(dir);
  // A frame is its header and one page of the store.
  const size_t frame = 24 + store_files::PageSizeOf(ReadBytes(dir / "live.sqlite"));
  ASSERT_GE(log.size(), 32 + 4 * frame);
  auto flip = [](std::string b, size_t at) {
    b[at] = static_cast<char>(b[at] ^ 0x40);
    return b;
  };
  struct Case {
    const char* name;
    std::string bytes;
    bool drops;
  };
  const std::vector<Case> cases = {
      {"whole", log, false},
      {"empty", "", false},
      {"a header cut short", log.substr(0, 20), false},
      {"just the header", log.substr(0, 32), false},
      {"its last frame cut short", log.substr(0, log.size() - 10), false},
      {"the magic number", flip(log, 2), true},
      {"the page size", flip(log, 10), true},
      {"the header checksum", flip(log, 24), true},
      {"a salt in the header", flip(log, 17), true},
      {"the second frame's page", flip(log, 32 + frame + 24 + 7), true},
      {"the last frame's checksum", flip(log, 32 + 3 * frame + 16), true},
      {"the last frame's salt", flip(log, 32 + 3 * frame + 8), true},
      // A frame of the log before this one (its first salt one less) was never part of it.
      {"a frame of the log before", EarlierLogFrame(log, 32 + 3 * frame), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "test.sqlite-wal";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(file::WalDropsFrames(path), c.drops);
  }
  EXPECT_FALSE(file::WalDropsFrames(dir / "none-wal"));
}

TEST(PreferencesFile, SettingAsideNeverReplacesAFile) {
  TempDir dir;
  const std::string path = dir / "p.sqlite";
  WriteBytes(path, "store");
  WriteBytes(path + "-wal", "log");
  WriteBytes(path + ".unreadable-1", "older");
  WriteBytes(path + ".unreadable-2-shm", "an older index alone");
  std::string aside, error;
  ASSERT_TRUE(file::MoveAside(path, &aside, &error)) << error;
  EXPECT_EQ(aside, path + ".unreadable-3");
  EXPECT_EQ(ReadBytes(aside), "store");
  EXPECT_EQ(ReadBytes(aside + "-wal"), "log");
  EXPECT_EQ(ReadBytes(path + ".unreadable-1"), "older");
  EXPECT_EQ(ReadBytes(path + ".unreadable-2-shm"), "an older index alone");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(path + "-wal"));

  // Journal files left without their store move aside on their own.
  WriteBytes(path + "-journal", "a journal");
  ASSERT_TRUE(file::MoveAside(path, &aside, &error)) << error;
  EXPECT_EQ(aside, path + ".unreadable-4");
  EXPECT_EQ(ReadBytes(aside + "-journal"), "a journal");
  EXPECT_FALSE(fs::exists(aside));
}

TEST(PreferencesFile, AFreshStoreIsMadeWholeOrNotAtAll) {
  TempDir dir;
  const std::string path = dir / "p.sqlite";
  WriteBytes(path + ".new", "what a creation cut short left");
  std::string error;
  ASSERT_TRUE(file::CreateFresh(path, &error)) << error;
  EXPECT_FALSE(fs::exists(path + ".new"));
  EXPECT_EQ(file::Inspect(path).verdict, file::Inspection::Verdict::Ours);
  // Never over a file that is there.
  WriteBytes(dir / "q.sqlite", "someone's");
  EXPECT_FALSE(file::CreateFresh(dir / "q.sqlite", &error));
  EXPECT_EQ(ReadBytes(dir / "q.sqlite"), "someone's");
  EXPECT_FALSE(fs::exists(dir / "q.sqlite.new"));
}
