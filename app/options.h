// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  // The longest run --seconds may ask for: ten years of game time (frames are counted in 64
  // bits, so any length up to this runs in full).
  static constexpr double kMaxSeconds = 10.0 * 365.0 * 24.0 * 3600.0;
  static constexpr double kDefaultSeconds = 10.0;
  // Without --seconds an autoplay may take this long per lesson before it gives up.
  static constexpr double kAutoplaySecondsPerLesson = 900.0;

  bool headless = false;
  std::optional<double> seconds;  // game time to run before stopping; see RunSeconds
  std::optional<uint32_t> seed;
  std::string prefsPath;     // empty: the default store under the user's data folder
  std::string logPath;       // empty: no log file
  int autoplayLessons = 0;   // --autoplay N: play N lessons (0: no autoplay)
  double mistakeRate = 0.0;  // --mistakes RATE: the share of answers that go wrong first
  bool randomInput = false;  // --input random
  bool showHelp = false;
  bool showVersion = false;

  // The game time this run lasts: --seconds, else the default of its mode.
  double RunSeconds() const;
};

struct ParsedOptions {
  GameOptions options;
  std::string error;  // one line; empty when the arguments were good
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
std::string GameUsage();
