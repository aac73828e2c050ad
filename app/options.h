// Command-line options of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct GameOptions {
  bool headless = false;
  float seconds = 10.f;  // game time to run before stopping
  std::optional<uint32_t> seed;
  std::string prefsPath;  // empty: the default store under the user's data directory
  std::string logPath;    // empty: no log file
  bool showHelp = false;
  bool showVersion = false;
};

struct ParsedOptions {
  GameOptions options;
  std::string error;  // one line; empty when the arguments were good
};

ParsedOptions ParseGameOptions(const std::vector<std::string>& args);
std::string GameUsage();
