/*
 * Turns the command line into an exit code: a parse error gives 2 on stderr, and help, which wins
 * over version, and version end before RunGame opens a profile.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/version.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseGameOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quorin_time: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.showHelp) {
    std::fputs(GameUsage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.showVersion) {
    std::printf("quorin_time %s\n", GameVersion());
    return 0;
  }
  return RunGame(parsed.options);
}
