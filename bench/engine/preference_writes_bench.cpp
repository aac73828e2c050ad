// What the preference store costs the frame thread: a committed write (WAL, synchronous=NORMAL:
// no wait for the disk), the first write after a sync point, and a sync point itself (a
// checkpoint with a full sync) after a few writes and after a lesson's worth. Each benchmark
// reports the median, 99th percentile and largest single call in microseconds.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

// A store in a folder of its own on the machine's temporary disk, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    if (!folder_.empty()) store_ = engine::SqlitePreferences::Open(folder_ + "/preferences.sqlite");
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  engine::SqlitePreferences* get() { return store_.get(); }

 private:
  std::string folder_;
  std::unique_ptr<engine::SqlitePreferences> store_;
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void ReportSpread(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}

// Times one call as the iteration's time and keeps it for the spread.
template <class Call>
void TimeCall(benchmark::State& state, std::vector<double>& micros, Call&& call) {
  const auto start = Clock::now();
  call();
  const auto took = Clock::now() - start;
  state.SetIterationTime(std::chrono::duration<double>(took).count());
  micros.push_back(Micros(took));
}

// A write as the game makes it, with a sync point every 100 writes (outside the measurement), as
// scene changes and completed levels bring them.
void BM_PreferenceWrite(benchmark::State& state) {
  BenchStore bench;
  engine::SqlitePreferences* store = bench.get();
  if (!store) return state.SkipWithError("the store did not open");
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    TimeCall(state, micros, [&] { store->SetInt("PlayerCoins", ++i); });
    if (i % 100 == 0) store->Sync();
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_PreferenceWrite)->UseManualTime()->Iterations(5000);

// The first write after a sync point: the sync has already started the next log.
void BM_PreferenceWriteAfterASyncPoint(benchmark::State& state) {
  BenchStore bench;
  engine::SqlitePreferences* store = bench.get();
  if (!store) return state.SkipWithError("the store did not open");
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    store->SetInt("TellingTimeLevel", ++i);
    store->Sync();
    TimeCall(state, micros, [&] { store->SetInt("PlayerCoins", i); });
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_PreferenceWriteAfterASyncPoint)->UseManualTime()->Iterations(200);

// A sync point after the writes of a task or two: the checkpoint with its full sync.
void BM_PreferenceSyncPoint(benchmark::State& state) {
  BenchStore bench;
  engine::SqlitePreferences* store = bench.get();
  if (!store) return state.SkipWithError("the store did not open");
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    for (int w = 0; w < 5; ++w) store->SetInt("PlayerCoins", ++i);
    TimeCall(state, micros, [&] { store->Sync(); });
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_PreferenceSyncPoint)->UseManualTime()->Iterations(200);

// A sync point after a lesson's worth of writes (about forty between two completed levels, to a
// score of keys): the log to sync before the checkpoint is as long as in play.
void BM_PreferenceSyncPointAfterALesson(benchmark::State& state) {
  BenchStore bench;
  engine::SqlitePreferences* store = bench.get();
  if (!store) return state.SkipWithError("the store did not open");
  std::vector<std::string> keys;
  for (int k = 0; k < 20; ++k) keys.push_back("Key" + std::to_string(k));
  std::vector<double> micros;
  int i = 0;
  for (auto _ : state) {
    for (int w = 0; w < 40; ++w) store->SetInt(keys[static_cast<size_t>(w) % keys.size()], ++i);
    TimeCall(state, micros, [&] { store->Sync(); });
  }
  ReportSpread(state, micros);
}
BENCHMARK(BM_PreferenceSyncPointAfterALesson)->UseManualTime()->Iterations(100);

}  // namespace
