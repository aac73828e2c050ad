// Frame cost of the telling-time room once the real start-up has brought it to free play.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/content.h"
#include "core/scenes.h"
#include "engine/headless.h"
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

}  // namespace
