// The mean cost of a committed preference write in a long stretch without sync points: each is
// committed to the log without waiting for the disk, and every thousand log frames SQLite's own
// checkpoint folds the log into the file (with its syncs) inside the write that reaches them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/preferences.h"

namespace {

void BM_CommittedPreferenceWrite(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    auto store = engine::SqlitePreferences::Open(pattern + "/preferences.sqlite");
    if (!store) {
      state.SkipWithError("the store did not open");
    } else {
      int i = 0;
      for (auto _ : state) store->SetInt("coins", ++i);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_CommittedPreferenceWrite);

}  // namespace
