// A real store (two lessons played, more progress in its log) damaged a few hundred ways by a
// seeded source, each opened by the store and read by the profile under the sanitizers: nothing
// crashes, and each either opens with every value it reads checked or is set aside exactly as it
// was. STORE_FUZZ_MUTATIONS and STORE_FUZZ_SEED ask for a longer or another run
// (scripts/fuzz-store.sh).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "core/player_status.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "tests/support/store_files.h"

namespace {

namespace fs = std::filesystem;
using store_files::ReadBytes;
using store_files::TempDir;
using store_files::WriteBytes;

unsigned long FromEnvironment(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return end && *end == '\0' ? value : fallback;
}

struct Files {
  std::string store, log;  // the log empty: none beside the store
};

// The store a child's play leaves when the game is killed: the file and its log.
Files PlayedStore(const TempDir& dir) {
  const std::string live = dir / "live.sqlite";
  engine::Preferences::SetStore(engine::SqlitePreferences::Open(live));
  {
    GameSession session(1);
    AutoplayOptions options;
    options.lessons = 2;
    options.mistakeRate = 0.5;
    RunAutoplay(session, options);
    // Progress after the last sync point, in the log only.
    PlayerStatus& profile = PlayerStatus::GetInstance();
    for (int i = 0; i < 6; ++i) profile.AddCoins(10, 1);
    profile.SetTutorialSeen("TellingTime", 3, true);
    profile.SetIntValue("TellingTime_Lvl3_Stars", 2);
    profile.SetFloatValue("Volume", 0.75f);
    store_files::SnapshotFiles(live, dir / "played.sqlite");
  }
  engine::Preferences::SetStore(nullptr);
  return {ReadBytes(dir / "played.sqlite"), ReadBytes(dir / "played.sqlite-wal")};
}

// One seeded damage: bytes flipped or overwritten (often in the headers), the file or its log cut
// short, a range zeroed, a page (of the store's page size) copied over another, garbage appended,
// or the log gone.
void Mutate(std::mt19937& random, Files& files, size_t page, std::string& what) {
  auto below = [&](size_t n) { return n ? static_cast<size_t>(random() % n) : 0; };
  const bool onLog = !files.log.empty() && random() % 5 < 2;
  std::string& bytes = onLog ? files.log : files.store;
  what = onLog ? "log: " : "store: ";
  if (bytes.empty()) {
    bytes.assign(below(200), static_cast<char>(random()));
    what += "filled";
    return;
  }
  const size_t header = onLog ? 32 + 24 : 100;
  switch (random() % 8) {
    case 0:
    case 1: {  // a few bits, most often in a header
      const int count = 1 + static_cast<int>(below(4));
      for (int i = 0; i < count; ++i) {
        const size_t at =
            random() % 2 ? below(std::min(header, bytes.size())) : below(bytes.size());
        bytes[at] = static_cast<char>(bytes[at] ^ (1u << below(8)));
        what += "bit at " + std::to_string(at) + " ";
      }
      return;
    }
    case 2: {
      const size_t at = below(bytes.size());
      bytes[at] = static_cast<char>(random());
      what += "byte at " + std::to_string(at);
      return;
    }
    case 3: {
      const size_t size = below(bytes.size());
      bytes.resize(size);
      what += "cut to " + std::to_string(size);
      return;
    }
    case 4: {
      const size_t at = below(bytes.size());
      const size_t size = std::min(bytes.size() - at, 1 + below(4096));
      std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + size), '\0');
      what += "zeroed " + std::to_string(size) + " at " + std::to_string(at);
      return;
    }
    case 5: {
      const size_t pages = bytes.size() / page;
      if (pages < 2) return Mutate(random, files, page, what);
      const size_t from = below(pages) * page, to = below(pages) * page;
      bytes.replace(to, page, bytes.substr(from, page));
      what += "page at " + std::to_string(from) + " over " + std::to_string(to);
      return;
    }
    case 6: {
      const size_t size = 1 + below(5000);
      for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>(random()));
      what += "appended " + std::to_string(size);
      return;
    }
    default:
      files.log.clear();
      what = "log: gone";
      return;
  }
}

// What the profile reads from the store in use lies where the game needs it.
void ExpectCheckedValues() {
  engine::World world;
  PlayerStatus& p = PlayerStatus::GetInstance();
  EXPECT_GE(p.Coins(), 0);
  EXPECT_GE(p.NumSessions(), 1);
  EXPECT_GE(p.IntrosPlayed(), 0);
  EXPECT_GE(p.TellingTimeUnlockedLevel(), 0);
  EXPECT_LE(p.TellingTimeUnlockedLevel(), PlayerStatus::TELLING_TIME_LAST_LEVEL);
  EXPECT_GE(p.TellingTimeLastPlayedLevel(), 1);
  EXPECT_LE(p.TellingTimeLastPlayedLevel(), PlayerStatus::TELLING_TIME_LAST_LEVEL);
  for (int level = 1; level <= PlayerStatus::TELLING_TIME_LAST_LEVEL; ++level) {
    const int stars = p.GetIntValue("TellingTime_Lvl" + std::to_string(level) + "_Stars", 0, 0,
                                    PlayerStatus::MAX_STARS);
    EXPECT_GE(stars, 0);
    EXPECT_LE(stars, PlayerStatus::MAX_STARS);
  }
  for (const std::string& key : p.prefsVarsKnown()) (void)p.GetIntValue(key, 0);
  p.AddCoins(5, 1);  // and it can still be written
}

}  // namespace

TEST(StoreFuzz, DamagedStoresOpenWithCheckedValuesOrAreSetAsideIntact) {
  const unsigned long mutations = FromEnvironment("STORE_FUZZ_MUTATIONS", 300);
  const unsigned long seed = FromEnvironment("STORE_FUZZ_SEED", 20240611);
  TempDir source;
  const Files played = PlayedStore(source);
  const size_t page = store_files::PageSizeOf(played.store);
  ASSERT_GT(page, 0u);
  ASSERT_GT(played.store.size(), page);
  ASSERT_GT(played.log.size(), 32u);

  std::mt19937 random(static_cast<uint32_t>(seed));
  unsigned long opened = 0, setAside = 0;
  for (unsigned long i = 0; i < mutations; ++i) {
    Files files = played;
    std::string what;
    const int damages = 1 + static_cast<int>(random() % 3);
    for (int d = 0; d < damages; ++d) {
      std::string one;
      Mutate(random, files, page, one);
      what += (d ? "; " : "") + one;
    }
    SCOPED_TRACE("mutation " + std::to_string(i) + " (seed " + std::to_string(seed) + "): " + what);
    TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    WriteBytes(path, files.store);
    if (!files.log.empty()) WriteBytes(path + "-wal", files.log);

    engine::ScopedLogCapture log;
    engine::SqlitePreferences::Failure failure = engine::SqlitePreferences::Failure::None;
    auto store = engine::SqlitePreferences::Open(path, &failure);
    const std::string aside = path + ".unreadable-1";
    // Damage is never taken for the surroundings: the game always has a store it can keep.
    ASSERT_NE(store, nullptr) << (log->Records().empty() ? "" : log->Records().back().text);
    if (fs::exists(aside)) {
      ++setAside;
      EXPECT_EQ(ReadBytes(aside), files.store);
      if (!files.log.empty()) {
        EXPECT_EQ(ReadBytes(aside + "-wal"), files.log);
      }
    } else {
      ++opened;
    }
    engine::Preferences::SetStore(std::move(store));
    ExpectCheckedValues();
    engine::Preferences::SetStore(nullptr);
    if (HasFailure()) break;  // one mutation's report is enough to look at
  }
  std::cout << "store fuzz: " << mutations << " mutations (seed " << seed << "): " << opened
            << " opened with checked values, " << setAside << " set aside intact" << std::endl;
}
