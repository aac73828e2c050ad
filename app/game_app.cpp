#include "app/game_app.h"

#include <chrono>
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

int RunGame(const GameOptions& options) {
  auto console = std::make_shared<engine::ConsoleSink>();
  engine::Log::AddSink(console);
  std::shared_ptr<engine::FileSink> file;
  if (!options.logPath.empty()) {
    file = std::make_shared<engine::FileSink>(options.logPath);
    engine::Log::AddSink(file);
  }

  std::string prefsPath =
      options.prefsPath.empty() ? engine::DefaultPreferencesPath() : options.prefsPath;
  if (auto store = engine::SqlitePreferences::Open(prefsPath)) {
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

  int frames = 0;
  {
    engine::World world;
    engine::HeadlessPlatform platform(world);
    RegisterContent();
    LoadFirstScene();
    platform.RunSeconds(options.seconds);
    platform.Quit();
    frames = static_cast<int>(world.time().frameCount);
  }
  engine::Log::Notice("Game: ran " + std::to_string(frames) + " frames");
  engine::Log::ClearSinks();
  return 0;
}
