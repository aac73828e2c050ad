// Frame cost of the engine itself: components, delayed calls and event dispatch, with the heap
// allocations they make.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/allocation_counter.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/particles.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};

// Heap allocations per benchmark iteration since `before` was read.
double AllocationsPerIteration(const benchmark::State& state, uint64_t before) {
  return static_cast<double>(bench::Allocations() - before) /
         static_cast<double>(state.iterations());
}

struct Sink : Component {
  int hits = 0;
  void OnValue(int v) { hits += v; }
};

void BM_FrameWith1000ActiveComponents(benchmark::State& state) {
  World world;
  HeadlessPlatform platform(world);
  for (int i = 0; i < 1000; ++i) CreateGameObject("Spinner")->AddComponent<Spinner>();
  platform.Step();  // starts
  const uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) platform.Step();
  state.counters["allocs_per_frame"] = AllocationsPerIteration(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000ActiveComponents);

// 1,000 animators left alone on a looping clip (a transition waiting for its bool) among 100
// spinning components, and 200 particle systems at rest: the frame should cost little more
// than the spinners'.
void BM_FrameWith1000IdleAnimators(benchmark::State& state) {
  World world;
  HeadlessPlatform platform(world);
  auto controller = std::make_shared<AnimatorController>("Idle");
  controller->AddBool("wave");
  controller->AddState("Breathe", MakeClip("breathe", 3.f, true));
  controller->AddState("Wave", MakeClip("wave", 1.f));
  controller->AddTransition("Breathe", "Wave").When(AnimatorConditionMode::If, "wave");
  for (int i = 0; i < 1000; ++i) {
    auto* animator = CreateGameObject("Figure")->AddComponent<Animator>();
    animator->SetController(controller);
    animator->Play("Breathe", 0, static_cast<float>(i) / 1000.f);
    if (i % 10 == 0) CreateGameObject("Spinner")->AddComponent<Spinner>();
    if (i % 5 == 0) CreateGameObject("Burst")->AddComponent<ParticleSystem>();
  }
  platform.RunFrames(3);
  const uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) platform.Step();
  state.counters["allocs_per_frame"] = AllocationsPerIteration(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000IdleAnimators);

// 1,000 delayed calls spread over 100 frames, fired as their time comes.
void BM_ThousandDelayedCallsFiredOverFrames(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    HeadlessPlatform platform(world, 0.01f);
    auto* owner = CreateGameObject("Owner")->AddComponent<Spinner>();
    int fired = 0;
    for (int i = 0; i < 1000; ++i)
      owner->Invoke("Fire", 0.01f * static_cast<float>(i % 100), [&fired] { ++fired; });
    state.ResumeTiming();
    platform.RunFrames(101);
    benchmark::DoNotOptimize(fired);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandDelayedCallsFiredOverFrames);

// `n` repeating delayed calls that all come due every frame (their rate is the frame step): the
// frame cost should grow in step with `n`.
void BM_DelayedCallsAllDueEveryFrame(benchmark::State& state) {
  World world;
  HeadlessPlatform platform(world);
  auto* owner = CreateGameObject("Owner")->AddComponent<Spinner>();
  const int n = static_cast<int>(state.range(0));
  int fired = 0;
  for (int i = 0; i < n; ++i)
    owner->InvokeRepeating("Fire", platform.step(), platform.step(), [&fired] { ++fired; });
  platform.RunFrames(3);
  const uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) platform.Step();
  benchmark::DoNotOptimize(fired);
  state.counters["allocs_per_frame"] = AllocationsPerIteration(state, allocationsBefore);
  state.counters["pending"] = world.pendingInvokeCount();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DelayedCallsAllDueEveryFrame)->Arg(1000)->Arg(10000);

// `n` repeating delayed calls once a second, spread evenly, so a thirtieth of them come due in
// each frame.
void BM_DelayedCallsPendingSomeDue(benchmark::State& state) {
  World world;
  HeadlessPlatform platform(world);
  auto* owner = CreateGameObject("Owner")->AddComponent<Spinner>();
  const int n = static_cast<int>(state.range(0));
  int fired = 0;
  for (int i = 0; i < n; ++i)
    owner->InvokeRepeating("Fire", static_cast<float>(i) / static_cast<float>(n), 1.f,
                           [&fired] { ++fired; });
  platform.RunFrames(31);
  const uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) platform.Step();
  benchmark::DoNotOptimize(fired);
  state.counters["allocs_per_frame"] = AllocationsPerIteration(state, allocationsBefore);
  state.counters["pending"] = world.pendingInvokeCount();
}
BENCHMARK(BM_DelayedCallsPendingSomeDue)->Arg(1000)->Arg(10000);

void BM_RaiseToThousandHandlers(benchmark::State& state) {
  World world;
  Event<int> ev;
  std::vector<Sink*> sinks;
  for (int i = 0; i < 1000; ++i) {
    auto* s = CreateGameObject("Sink")->AddComponent<Sink>();
    ev.Add(s, &Sink::OnValue);
    sinks.push_back(s);
  }
  const uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) ev.Raise(1);
  benchmark::DoNotOptimize(sinks.front()->hits);
  state.counters["allocs_per_raise"] = AllocationsPerIteration(state, allocationsBefore);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RaiseToThousandHandlers);

}  // namespace
