// Frame cost of the engine itself: components, delayed calls and event dispatch.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};

struct Sink : Component {
  int hits = 0;
  void OnValue(int v) { hits += v; }
};

void BM_FrameWith1000ActiveComponents(benchmark::State& state) {
  World world;
  HeadlessPlatform platform(world);
  for (int i = 0; i < 1000; ++i) CreateGameObject("Spinner")->AddComponent<Spinner>();
  platform.Step();  // starts
  for (auto _ : state) platform.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000ActiveComponents);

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

void BM_RaiseToThousandHandlers(benchmark::State& state) {
  World world;
  Event<int> ev;
  std::vector<Sink*> sinks;
  for (int i = 0; i < 1000; ++i) {
    auto* s = CreateGameObject("Sink")->AddComponent<Sink>();
    ev.Add(s, &Sink::OnValue);
    sinks.push_back(s);
  }
  for (auto _ : state) ev.Raise(1);
  benchmark::DoNotOptimize(sinks.front()->hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RaiseToThousandHandlers);

}  // namespace
