#include "app/game_app.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/content.h"
#include "core/scenes.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/world.h"

std::string DefaultProfilePath() {
  return engine::UserDataFolder() + "/quorin-time/preferences.sqlite";
}

int RunGame(const GameOptions& options) {
  auto console = std::make_shared<engine::ConsoleSink>();
  engine::Log::AddSink(console);
  std::shared_ptr<engine::FileSink> file;
  if (!options.logPath.empty()) {
    file = std::make_shared<engine::FileSink>(options.logPath);
    engine::Log::AddSink(file);
  }

  const std::string prefsPath =
      options.prefsPath.empty() ? DefaultProfilePath() : options.prefsPath;
  engine::SqlitePreferences::Failure failure = engine::SqlitePreferences::Failure::None;
  auto store = engine::SqlitePreferences::Open(prefsPath, &failure);
  if (failure == engine::SqlitePreferences::Failure::InUse) {
    // Two games on one profile would each keep their own view and lose the other's progress.
    std::fprintf(stderr, "quorin_time: the profile [%s] is in use by another running game\n",
                 prefsPath.c_str());
    engine::Log::ClearSinks();
    return kExitProfileInUse;
  }
  if (store) {
    engine::Preferences::SetStore(std::move(store));
  } else {
    engine::Log::Error("Game: Unable to open the preference store [" + prefsPath +
                       "]; progress of this run will not be kept");
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }

  uint32_t seed =
      options.seed
          ? *options.seed
          : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine::Random::Seed(seed);

  uint64_t frames = 0;
  {
    engine::World world;
    engine::HeadlessPlatform platform(world);
    RegisterContent();
    // The start-up screens that load "Global" after the splash are not built yet; the game
    // starts straight from the global scene.
    engine::SceneManager::LoadScene(Scenes::Global, engine::LoadSceneMode::Additive);
    // Frames counted in 64 bits: ten years of game time run in full.
    const uint64_t wanted =
        static_cast<uint64_t>(std::ceil(options.RunSeconds() / platform.step() - 1e-4));
    for (uint64_t i = 0; i < wanted && !world.quitRequested(); ++i) platform.Step();
    platform.Quit();
    frames = world.time().frameCount;
  }
  engine::Log::Notice("Game: ran " + std::to_string(frames) + " frames");
  // Closing the store folds its log into the file before the process ends.
  engine::Preferences::SetStore(nullptr);
  engine::Log::ClearSinks();
  return 0;
}
