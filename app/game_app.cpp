/*
 * Runs one whole game from parsed options to exit code. Log sinks come first, so that trouble with
 * the profile is recorded, then the preference store, then a session driven by exactly one of
 * autoplay, random input or plain stepping. A profile in use ends the run before any session
 * exists, while other open failures fall back to a store in memory. Teardown goes in reverse:
 * session, store, sinks.
 */
#include "app/game_app.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/autoplay.h"
#include "app/game_session.h"
#include "app/random_input.h"
#include "engine/log.h"
#include "engine/preferences.h"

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

  // The cast keeps the low 32 bits of the clock's tick count, so a run without --seed is not
  // repeatable.
  const uint32_t seed =
      options.seed
          ? *options.seed
          : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());

  // Declared outside the block so that the count outlives the session. The block destroys the
  // session while the store and the sinks are still in place.
  uint64_t frames = 0;
  {
    GameSession session(seed);
    if (options.autoplayLessons > 0) {
      AutoplayOptions autoplay;
      autoplay.lessons = options.autoplayLessons;
      autoplay.mistakeRate = options.mistakeRate;
      // Without --seconds this grows with the lessons: 3 lessons give 2700 seconds.
      autoplay.seconds = options.RunSeconds();
      PrintAutoplaySummary(RunAutoplay(session, autoplay, PrintingWatcher(stdout)), stdout);
    } else if (options.randomInput) {
      PrintRandomInputSummary(RunRandomInput(session, options.RunSeconds()), stdout);
    } else {
      session.RunSeconds(options.RunSeconds());
    }
    frames = session.frame();
    session.Quit();
  }
  engine::Log::Notice("Game: ran " + std::to_string(frames) + " frames");
  // Closing the store folds its log into the file before the process ends.
  engine::Preferences::SetStore(nullptr);
  engine::Log::ClearSinks();
  return 0;
}
