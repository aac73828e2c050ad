// Scripted play of lessons 1 to 3 by the autoplay driver, from the tap on press-to-start that
// starts the first lesson to the end of the third (Next leads from one lesson's celebration to
// the next), after the real start-up: game seconds per wall second with the SQLite
// store (sync points included), and with the memory store for comparison. Counters also give the
// store's share: writes and sync points made, and the wall time spent in each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "activities/level_press_to_start_tt.h"
#include "app/autoplay.h"
#include "app/game_session.h"
#include "engine/preferences.h"

namespace {

using Clock = std::chrono::steady_clock;

// Passes every call on to the store it wraps, timing the writes and the sync points.
class TimedStore : public engine::PreferenceStore {
 public:
  explicit TimedStore(std::unique_ptr<engine::PreferenceStore> inner) : inner_(std::move(inner)) {}
  int GetInt(std::string_view k, int d) override { return inner_->GetInt(k, d); }
  float GetFloat(std::string_view k, float d) override { return inner_->GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) override {
    return inner_->GetString(k, d);
  }
  void SetInt(std::string_view k, int v) override {
    Write([&] { inner_->SetInt(k, v); });
  }
  void SetFloat(std::string_view k, float v) override {
    Write([&] { inner_->SetFloat(k, v); });
  }
  void SetString(std::string_view k, std::string_view v) override {
    Write([&] { inner_->SetString(k, v); });
  }
  bool HasKey(std::string_view k) override { return inner_->HasKey(k); }
  void DeleteKey(std::string_view k) override {
    Write([&] { inner_->DeleteKey(k); });
  }
  void DeleteAll() override {
    Write([&] { inner_->DeleteAll(); });
  }
  std::optional<engine::StoredPreference> Find(std::string_view k) override {
    return inner_->Find(k);
  }
  void BeginReads() override { inner_->BeginReads(); }
  void EndReads() override { inner_->EndReads(); }
  void Sync() override {
    const auto start = Clock::now();
    inner_->Sync();
    syncTime += Clock::now() - start;
    ++syncs;
  }

  int writes = 0, syncs = 0;
  Clock::duration writeTime{}, syncTime{};

 private:
  template <class F>
  void Write(F&& write) {
    const auto start = Clock::now();
    write();
    writeTime += Clock::now() - start;
    ++writes;
  }
  std::unique_ptr<engine::PreferenceStore> inner_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void ScriptedPlay(benchmark::State& state, bool sqlite) {
  double gameSeconds = 0, wallSeconds = 0, writeSeconds = 0, syncSeconds = 0;
  int writes = 0, syncs = 0, lessons = 0;
  for (auto _ : state) {
    std::string folder = (std::filesystem::temp_directory_path() / "play-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
    std::unique_ptr<engine::PreferenceStore> inner;
    if (sqlite)
      inner = engine::SqlitePreferences::Open(folder + "/preferences.sqlite");
    else
      inner = std::make_unique<engine::MemoryPreferences>();
    if (!inner) return state.SkipWithError("the store did not open");
    auto timed = std::make_unique<TimedStore>(std::move(inner));
    TimedStore* store = timed.get();
    engine::Preferences::SetStore(std::move(timed));
    {
      GameSession session(42);
      state.PauseTiming();
      // The first lesson starts with the tap on press-to-start, once the free play's intro
      // has brought it in.
      session.platform().RunUntil(
          [] {
            return LevelPressToStartTT::Exists() && LevelPressToStartTT::Instance()->IsFullyIn();
          },
          30 * 60);
      const double startGame = session.gameSeconds();
      store->writes = store->syncs = 0;
      store->writeTime = store->syncTime = {};
      state.ResumeTiming();
      const auto start = Clock::now();
      AutoplayOptions options;
      options.lessons = 3;
      const AutoplayReport report = RunAutoplay(session, options);
      wallSeconds += Seconds(Clock::now() - start);
      state.PauseTiming();
      gameSeconds += report.gameSeconds - startGame;
      lessons += static_cast<int>(report.lessons.size());
      writes += store->writes;
      syncs += store->syncs;
      writeSeconds += Seconds(store->writeTime);
      syncSeconds += Seconds(store->syncTime);
    }
    engine::Preferences::SetStore(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds / runs;
  state.counters["lessons"] = lessons / runs;
  state.counters["writes"] = writes / runs;
  state.counters["write_us_mean"] = writes ? writeSeconds * 1e6 / writes : 0.0;
  state.counters["sync_points"] = syncs / runs;
  state.counters["sync_ms_total"] = syncSeconds * 1e3 / runs;
  state.counters["wall_ms_without_syncs"] = (wallSeconds - syncSeconds) * 1e3 / runs;
}

void BM_ScriptedPlayOfLessonsOneToThreeSqlite(benchmark::State& state) {
  ScriptedPlay(state, true);
}
BENCHMARK(BM_ScriptedPlayOfLessonsOneToThreeSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScriptedPlayOfLessonsOneToThreeMemory(benchmark::State& state) {
  ScriptedPlay(state, false);
}
BENCHMARK(BM_ScriptedPlayOfLessonsOneToThreeMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
