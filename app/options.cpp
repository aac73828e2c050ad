/*
 * Turns the argument list into GameOptions, or into a one-line error. ParseGameOptions walks the
 * arguments once and returns at the first bad one, so the options are only meaningful when the
 * error is empty. Numbers go through helpers that accept a text only if all of it is consumed, and
 * rules between options are checked after the walk. RunSeconds later settles the run's length from
 * what was given.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A whole decimal or scientific number; `tooLarge` tells a number beyond any double apart.
bool ParseDouble(const std::string& text, double& out, bool* tooLarge = nullptr) {
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and takes neither leading spaces nor a plus sign. The ptr == end
  // test below refuses trailing text such as "10s".
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Out of range either way: beyond the largest double, or closer to 0 than the smallest.
  if (tooLarge)
    *tooLarge = ec == std::errc::result_out_of_range && ptr == end &&
                std::fabs(std::strtod(text.c_str(), nullptr)) > 1.0;
  return !text.empty() && ec == std::errc() && ptr == end;
}

// For an unsigned T a minus sign does not parse, so "-1" is refused rather than wrapped;
// 4294967296 is out of range for 32 bits.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// The one-line reason a --seconds value is refused, or empty.
std::string SecondsRefusal(const std::string& text, double& out) {
  const std::string prefix = "--seconds needs a number of seconds ";
  const std::string most = std::to_string(static_cast<long long>(GameOptions::kMaxSeconds));
  bool tooLarge = false;
  // "1e999" overflows and gets the "at most" message, while "1e-999" underflows and gets "above
  // 0", as plain text does.
  if (!ParseDouble(text, out, &tooLarge)) {
    if (tooLarge) return prefix + "of at most " + most + " (ten years), not '" + text + "'";
    return prefix + "above 0, not '" + text + "'";
  }
  // from_chars accepts "inf" and "nan", so they arrive here as parsed numbers.
  if (!std::isfinite(out)) return prefix + "that is finite, not '" + text + "'";
  if (!(out > 0.0)) return prefix + "above 0, not '" + text + "'";
  if (out > GameOptions::kMaxSeconds)
    return prefix + "of at most " + most + " (ten years), not '" + text + "'";
  return "";
}

}  // namespace

double GameOptions::RunSeconds() const {
  if (seconds) return *seconds;
  // Two lessons get 1800 seconds; the cap takes hold above 350400 lessons.
  if (autoplayLessons > 0)
    return std::min(kMaxSeconds, kAutoplaySecondsPerLesson * autoplayLessons);
  return kDefaultSeconds;
}

ParsedOptions ParseGameOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  GameOptions& o = r.options;
  // Needed because "--mistakes 0" leaves the rate at its default, so the rate alone cannot tell
  // whether the option was given.
  bool mistakesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: "--log --headless" makes "--headless" the
    // log path. It advances the loop's i, so the value is not read again as an option; a still
    // refers to the option's own name.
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
      // Parsing goes on after this, so a bad argument later in the line still ends in an error
      // instead of the help.
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      double seconds = 0.0;
      r.error = SecondsRefusal(v, seconds);
      if (!r.error.empty()) return r;
      o.seconds = seconds;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint32_t s = 0;
      if (!ParseWhole(v, s)) {
        r.error = "--seed needs a whole number from 0 to 4294967295, not '" + v + "'";
        return r;
      }
      o.seed = s;
    } else if (a == "--prefs") {
      if (!value(o.prefsPath)) return r;
      // An empty path stands for the default store in GameOptions, so an explicit empty one is
      // refused rather than silently taken as that.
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
    } else if (a == "--autoplay") {
      if (!value(v)) return r;
      int lessons = 0;
      if (!ParseWhole(v, lessons) || lessons < 1) {
        r.error = "--autoplay needs a number of lessons from 1 to " +
                  std::to_string(std::numeric_limits<int>::max()) + ", not '" + v + "'";
        return r;
      }
      o.autoplayLessons = lessons;
    } else if (a == "--mistakes") {
      if (!value(v)) return r;
      double rate = 0.0;
      // The range test is negated so that NaN, which fails both comparisons, is refused.
      if (!ParseDouble(v, rate) || !(rate >= 0.0 && rate <= 1.0)) {
        r.error = "--mistakes needs a rate from 0 to 1, not '" + v + "'";
        return r;
      }
      o.mistakeRate = rate;
      mistakesGiven = true;
    } else if (a == "--input") {
      if (!value(v)) return r;
      if (v != "random") {
        r.error = "--input knows only 'random', not '" + v + "'";
        return r;
      }
      o.randomInput = true;
    } else {
      r.error = "unknown option '" + a + "' (try --help)";
      return r;
    }
  }
  // Checked after the loop so that the order of the options does not matter.
  if (o.autoplayLessons > 0 && o.randomInput) {
    r.error = "--autoplay and --input random cannot run together";
  } else if (mistakesGiven && o.autoplayLessons == 0) {
    r.error = "--mistakes goes with --autoplay";
  }
  return r;
}

// The limit and defaults in this text are written by hand and must follow the constants in
// GameOptions.
std::string GameUsage() {
  return "usage: quorin_time [--headless] [--seconds N] [--seed N] [--prefs PATH] [--log PATH]\n"
         "                   [--autoplay N [--mistakes RATE] | --input random]\n"
         "                   [--help] [--version]\n"
         "  --headless        run without a window or sound (the only front end so far)\n"
         "  --seconds N       game time to run before stopping: above 0, at most 315360000\n"
         "                    (ten years); default 10, with --autoplay 900 per lesson\n"
         "  --seed N          seed of the game's random source (and of autoplay and input)\n"
         "  --prefs PATH      the player's preference store (default: under $XDG_DATA_HOME)\n"
         "  --log PATH        also write the log to this file\n"
         "  --autoplay N      play N lessons as a child would, then print a summary\n"
         "  --mistakes RATE   with --autoplay: the share of answers (0 to 1) that go wrong first\n"
         "  --input random    feed seeded taps, drags, back presses and tilts, then print a "
         "summary\n"
         "  --help            print this and stop\n"
         "  --version         print the game's version and stop\n";
}
