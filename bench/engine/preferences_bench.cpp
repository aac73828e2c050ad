// The cost of one committed preference write: each call returns only once the change is on disk.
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
