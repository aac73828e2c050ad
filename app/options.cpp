#include "app/options.h"

#include <charconv>
#include <cmath>

namespace {

bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool ParseSeed(const std::string& text, uint32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  GameOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      if (!ParseFloat(v, o.seconds) || o.seconds < 0.f) {
        r.error = "--seconds needs a number of seconds of 0 or more, not '" + v + "'";
        return r;
      }
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint32_t s = 0;
      if (!ParseSeed(v, s)) {
        r.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
        return r;
      }
      o.seed = s;
    } else if (a == "--prefs") {
      if (!value(o.prefsPath)) return r;
      if (o.prefsPath.empty()) {
        r.error = "--prefs needs a file path";
        return r;
      }
    } else if (a == "--log") {
      if (!value(o.logPath)) return r;
      if (o.logPath.empty()) {
        r.error = "--log needs a file path";
        return r;
      }
    } else {
      r.error = "unknown option '" + a + "' (try --help)";
      return r;
    }
  }
  return r;
}

std::string GameUsage() {
  return "usage: quorin_time [--headless] [--seconds N] [--seed N] [--prefs PATH] [--log PATH]\n"
         "                   [--help] [--version]\n"
         "  --headless     run without a window or sound (the only front end so far)\n"
         "  --seconds N    game time to run before stopping (default 10)\n"
         "  --seed N       seed of the game's random source\n"
         "  --prefs PATH   the player's preference store (default: under $XDG_DATA_HOME)\n"
         "  --log PATH     also write the log to this file\n";
}
