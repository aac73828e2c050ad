// Frame cost of the telling-time room after the real start-up, with a log file sink as in a
// real run: free play, then the first lesson in three phases (waiting for the child, a hand
// being dragged, a task being answered and paid), with the time and the heap allocations of
// each frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/hours_level.h"
#include "activities/telling_time_activity.h"
#include "bench/support/frame_stats.h"
#include "content/content.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "core/scenes.h"
#include "engine/camera.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace {

void BM_TellingTimeRoomFrame(benchmark::State& state) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::Random::Seed(1);
  engine::World world;
  engine::HeadlessPlatform platform(world);
  RegisterContent();
  LoadFirstScene();
  platform.RunSeconds(20.f);  // start-up screens and loads, free play's intro and first instruction
  for (auto _ : state) platform.Step();
  state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_TellingTimeRoomFrame);

// The room after the real start-up with the first lesson chosen and its first task waiting for
// the child; the log goes to a file and the preferences to a SQLite store of its own, as in a real
// run.
class LessonRoom {
 public:
  LessonRoom()
      : platform_(world_),
        logPath_(FreshLogPath()),
        sink_(std::make_shared<engine::FileSink>(logPath_)),
        storeFolder_(FreshStoreFolder()) {
    engine::Log::AddSink(sink_);
    // The scripted finger lands on a fresh input state; room for it is made here so the
    // benchmark's own input is not counted among the game's allocations.
    world_.input().touches.reserve(4);
    std::unique_ptr<engine::PreferenceStore> store;
    if (!storeFolder_.empty())
      store = engine::SqlitePreferences::Open(storeFolder_ + "/preferences.sqlite");
    if (!store) return;  // not ready
    engine::Preferences::SetStore(std::move(store));
    engine::Random::Seed(42);
    RegisterContent();
    engine::SceneManager::LoadScene(Scenes::Global, engine::LoadSceneMode::Additive);
    ready_ =
        platform_.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; }, 30 * 15);
    if (!ready_) return;
    LevelItem first;
    first.levelNumber = 1;
    EventManager::ActivityEvents().LevelSelected(first);
    level_ =
        engine::Ref<HoursLevel>(dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel()));
    ready_ = level_ &&
             platform_.RunUntil([&] { return level_ && level_->CurrentTask(); }, 30 * 20) &&
             HourHand() && HourHand()->IsDraggable();
    EventManager::ActivityEvents().TaskCompletedEvent.Add(
        [this](const std::string&, Task*, int) { ++completed_; });
  }
  ~LessonRoom() {
    engine::Log::RemoveSink(sink_);
    engine::Preferences::SetStore(nullptr);
    std::error_code ignored;
    if (!storeFolder_.empty()) std::filesystem::remove_all(storeFolder_, ignored);
  }
  LessonRoom(const LessonRoom&) = delete;
  LessonRoom& operator=(const LessonRoom&) = delete;

  bool ready() const { return ready_; }
  engine::HeadlessPlatform& platform() { return platform_; }
  HoursLevel* level() const { return level_.get(); }
  int completed() const { return completed_; }

  ClockHandControl* HourHand() const {
    ClockControl* clock = level_ ? level_->clockControl.get() : nullptr;
    return clock ? clock->GetHand(TimePeriod::Hours) : nullptr;
  }

  // The benchmark's log file, emptied.
  static std::string FreshLogPath() {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / "telling_time_room_bench.log";
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return path.string();
  }

  // A new empty folder for the room's store, or "" when none could be made.
  static std::string FreshStoreFolder() {
    std::string folder =
        (std::filesystem::temp_directory_path() / "telling-time-room-XXXXXX").string();
    return ::mkdtemp(folder.data()) ? folder : std::string();
  }

  // The screen point over the clock at a dial angle (0 at twelve, clockwise) and distance.
  static engine::Vector2 OnDial(float angle, float radius = 1.5f) {
    const engine::Camera* camera = engine::Camera::main();
    const float a = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 s =
        camera->WorldToScreenPoint({std::sin(a) * radius, std::cos(a) * radius, 0.f});
    return {s.x, s.y};
  }

 private:
  engine::World world_;
  engine::HeadlessPlatform platform_;
  std::string logPath_;
  std::shared_ptr<engine::FileSink> sink_;
  std::string storeFolder_;
  engine::Ref<HoursLevel> level_;
  int completed_ = 0;
  bool ready_ = false;
};

// Waiting for the child: the first task is shown and nothing touches the screen.
void BM_LessonRoomIdleFrame(benchmark::State& state) {
  LessonRoom room;
  if (!room.ready()) return state.SkipWithError("the lesson did not reach its first task");
  room.platform().RunFrames(30);
  bench::FrameStats stats(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) stats.Measure([&] { room.platform().Step(); });
  stats.Report(state);
}
BENCHMARK(BM_LessonRoomIdleFrame)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// The hour hand held and turned round the dial, two degrees a frame, never let go.
void BM_LessonRoomDragFrame(benchmark::State& state) {
  LessonRoom room;
  if (!room.ready()) return state.SkipWithError("the lesson did not reach its first task");
  engine::HeadlessPlatform& platform = room.platform();
  float angle = room.HourHand()->Angle();
  platform.input().Press(platform.nextFrame(), LessonRoom::OnDial(angle));
  platform.Step();
  for (int i = 0; i < 30; ++i) {  // the drag is under way before measuring
    angle += 2.f;
    platform.input().MoveTo(platform.nextFrame(), LessonRoom::OnDial(angle));
    platform.Step();
  }
  // The touches of every measured frame are scheduled up front: that is the test's work, not
  // the frame's.
  const uint64_t first = platform.nextFrame();
  for (uint64_t i = 0; i < static_cast<uint64_t>(state.max_iterations); ++i) {
    angle += 2.f;
    platform.input().MoveTo(first + i, LessonRoom::OnDial(angle));
  }
  bench::FrameStats stats(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) stats.Measure([&] { platform.Step(); });
  stats.Report(state);
  if (room.completed() != 0) state.SkipWithError("the task was answered while dragging");
}
BENCHMARK(BM_LessonRoomDragFrame)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

// The first task answered: the hour hand dragged to the asked hour and let go, then every frame
// until the coins are paid and the next task is shown. One iteration is one answer in a fresh
// room.
void BM_LessonRoomAnswerAndPayFrames(benchmark::State& state) {
  constexpr int kDragFrames = 10;
  constexpr int kMaxFrames = 30 * 15;
  bench::FrameStats stats(static_cast<size_t>(state.max_iterations) * kMaxFrames);
  for (auto _ : state) {
    state.PauseTiming();
    auto room = std::make_unique<LessonRoom>();
    if (!room->ready()) {
      state.SkipWithError("the lesson did not reach its first task");
      break;
    }
    engine::HeadlessPlatform& platform = room->platform();
    const Task* first = room->level()->CurrentTask();
    const int target = room->level()->CurrentTask()->Hours;
    const float from = room->HourHand()->Angle();
    const float sweep = engine::Mathf::DeltaAngle(from, static_cast<float>(target) * 30.f);
    const uint64_t f = platform.nextFrame();
    platform.input().Press(f, LessonRoom::OnDial(from));
    for (int i = 1; i <= kDragFrames; ++i)
      platform.input().MoveTo(f + static_cast<uint64_t>(i),
                              LessonRoom::OnDial(from + sweep * static_cast<float>(i) /
                                                            static_cast<float>(kDragFrames)));
    platform.input().Release(f + kDragFrames + 1);
    state.ResumeTiming();
    int frames = 0;
    auto nextTaskShown = [&] {
      HoursLevel* level = room->level();
      return room->completed() > 0 && level && level->CurrentTask() &&
             level->CurrentTask() != first;
    };
    while (frames < kMaxFrames && !nextTaskShown()) {
      stats.Measure([&] { platform.Step(); });
      ++frames;
    }
    state.PauseTiming();
    const bool answered = room->completed() == 1;
    room.reset();
    state.ResumeTiming();
    if (!answered) {
      state.SkipWithError("the task was not answered");
      break;
    }
  }
  stats.Report(state);
}
BENCHMARK(BM_LessonRoomAnswerAndPayFrames)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
