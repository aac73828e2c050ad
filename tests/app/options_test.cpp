// The game's command line: good argument lists give their options, bad ones one line of error,
// and the executable answers a bad list with exit code 2 before it starts anything.
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/version.h"

namespace {

using Args = std::vector<std::string>;

// One argument list with the value expected of each option, including those the list does not
// name, so each row also checks that the defaults are left alone.
struct Good {
  Args args;
  bool headless;
  // A double, because a float cannot hold the long runs exactly: 71582789 would become 71582792.
  double seconds;  // the run's length
  // Needs more than 32 bits, as seeds go up to 4294967295 and -1 must stay apart from all of them.
  long seed;       // -1: none
  std::string prefs;
  std::string log;
  bool help;
  bool version;
};

// The rows sit on the edges of what is allowed. The longest run is 10 * 365 * 86400 = 315360000
// seconds, and the largest seed is the largest unsigned 32-bit number. The empty list comes first
// and shows the defaults.
const std::vector<Good> kGood = {
    {{}, false, 10.f, -1, "", "", false, false},
    {{"--headless"}, true, 10.f, -1, "", "", false, false},
    {{"--headless", "--seconds", "2.5"}, true, 2.5f, -1, "", "", false, false},
    // A year of game time and more runs, up to the documented ten years.
    {{"--seconds", "31536000"}, false, 31536000.0, -1, "", "", false, false},
    {{"--seconds", "1e8"}, false, 1e8, -1, "", "", false, false},
    {{"--seconds", "71582789"}, false, 71582789.0, -1, "", "", false, false},
    {{"--seconds", "315360000"}, false, 315360000.0, -1, "", "", false, false},
    {{"--seconds", "0.001"}, false, 0.001, -1, "", "", false, false},
    {{"--seed", "0"}, false, 10.f, 0, "", "", false, false},
    {{"--seed", "4294967295"}, false, 10.f, 4294967295L, "", "", false, false},
    {{"--prefs", "/tmp/p.sqlite", "--log", "run.log"},
     false,
     10.f,
     -1,
     "/tmp/p.sqlite",
     "run.log",
     false,
     false},
    {{"--help"}, false, 10.f, -1, "", "", true, false},
    {{"-h"}, false, 10.f, -1, "", "", true, false},
    {{"--version", "--headless"}, true, 10.f, -1, "", "", false, true},
    // A later value wins.
    {{"--seconds", "3", "--seconds", "4"}, false, 4.f, -1, "", "", false, false},
};

// Both the parser and the executable are given these lists, so each must be wrong by itself.
// Several lie just past a good row: 315360000.5 seconds, or the seed 4294967296. An option with no
// value and one with an empty value are separate cases.
const std::vector<Args> kBad = {
    {"--seconds"},
    {"--seconds", "-1"},
    {"--seconds", "ten"},
    {"--seconds", "1e40"},
    {"--seconds", "nan"},
    // Not positive, not finite, or above the ten years the game documents.
    {"--seconds", "0"},
    {"--seconds", "-0"},
    {"--seconds", "inf"},
    {"--seconds", "1e9"},
    {"--seconds", "3.4e38"},
    {"--seconds", "1e400"},
    {"--seconds", "315360000.5"},
    {"--seconds", "3s"},
    {"--seed"},
    {"--seed", "-1"},
    {"--seed", "4294967296"},
    {"--seed", "0x10"},
    {"--seed", ""},
    {"--prefs"},
    {"--prefs", ""},
    {"--log", ""},
    {"--log"},
    {"--window"},
    {"headless"},
    {"--headless", "extra"},
    {"--autoplay", "2", "--input", "random"},
    {"--autoplay", "-1"},
    {"--mistakes", "0.5"},
    {"--input", "mouse"},
};

// The brackets keep an empty argument visible: --seed with an empty value reads [--seed][], and
// --seed alone reads [--seed].
std::string Joined(const Args& args) {
  std::string out;
  for (const std::string& a : args) out += "[" + a + "]";
  return out;
}

// Single quotes keep every argument as it is; a quote inside one is closed, escaped and reopened.
std::string Quoted(const std::string& arg) {
  // For example, it's becomes 'it'\''s'. An empty argument becomes '', which the shell passes on
  // as an empty argument instead of dropping it.
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

TEST(GameOptions, GoodArgumentListsGiveTheirOptions) {
  for (const Good& g : kGood) {
    SCOPED_TRACE(Joined(g.args));
    ParsedOptions parsed = ParseGameOptions(g.args);
    EXPECT_EQ(parsed.error, "");
    const GameOptions& o = parsed.options;
    EXPECT_EQ(o.headless, g.headless);
    // Asks for the length the run will really have, so the default of 10 seconds is checked too
    // when no --seconds is given.
    EXPECT_DOUBLE_EQ(o.RunSeconds(), g.seconds);
    EXPECT_EQ(o.seed.has_value(), g.seed >= 0);
    // Reads the seed only when there is one. A seed missing or present against the row has already
    // failed on the line before.
    if (o.seed && g.seed >= 0) {
      EXPECT_EQ(static_cast<long>(*o.seed), g.seed);
    }
    EXPECT_EQ(o.prefsPath, g.prefs);
    EXPECT_EQ(o.logPath, g.log);
    EXPECT_EQ(o.showHelp, g.help);
    EXPECT_EQ(o.showVersion, g.version);
  }
}

// Checks only that there is an error and that it fits on one line. The exact wording of the main
// ones is compared in the test of refused lists further down.
TEST(GameOptions, BadArgumentListsGiveOneLineOfError) {
  for (const Args& args : kBad) {
    SCOPED_TRACE(Joined(args));
    const std::string error = ParseGameOptions(args).error;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(GameOptions, TheUsageNamesEveryOption) {
  const std::string usage = GameUsage();
  for (const char* option :
       {"--headless", "--seconds", "--seed", "--prefs", "--log", "--help", "--version"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// The executable itself, when this build has made it (the tests run in the build directory).
TEST(GameOptions, TheGameExitsWithCodeTwoOnBadArgumentsAndZeroOnHelp) {
  // Made absolute from the working directory, so the shell runs this very file and does not search
  // its PATH.
  const std::filesystem::path game = std::filesystem::absolute("app/quorin_time");
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no " << game << " in this build";
  auto run = [&](const Args& args) {
    std::string command = Quoted(game.string());
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >/dev/null 2>&1";
    // The result is a wait status and not the exit code: an exit with 2 comes back as 512 on
    // Linux, so it has to be decoded.
    const int status = std::system(command.c_str());
    // A game killed by a signal gives -1, which matches neither of the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const Args& args : kBad) EXPECT_EQ(run(args), 2) << Joined(args);
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(run({"--version"}), 0);
}

TEST(GameOptions, AutoplayAndRandomInputTakeTheirValues) {
  const ParsedOptions autoplay = ParseGameOptions({"--autoplay", "3", "--mistakes", "0.25"});
  EXPECT_EQ(autoplay.error, "");
  EXPECT_EQ(autoplay.options.autoplayLessons, 3);
  EXPECT_DOUBLE_EQ(autoplay.options.mistakeRate, 0.25);
  EXPECT_FALSE(autoplay.options.randomInput);
  // Without --seconds an autoplay has a generous time per lesson.
  EXPECT_DOUBLE_EQ(autoplay.options.RunSeconds(), 3 * GameOptions::kAutoplaySecondsPerLesson);
  // A length given by hand wins over the time per lesson, even when it is too short for the
  // lessons asked for.
  EXPECT_DOUBLE_EQ(ParseGameOptions({"--autoplay", "2", "--seconds", "60"}).options.RunSeconds(),
                   60.0);
  const ParsedOptions random = ParseGameOptions({"--input", "random", "--seconds", "60"});
  EXPECT_EQ(random.error, "");
  EXPECT_TRUE(random.options.randomInput);
  EXPECT_EQ(random.options.autoplayLessons, 0);

  // The messages are compared word for word and quote the value as it was typed. 1e400 is too big
  // for a double, yet it is refused for being over the limit, while a typed inf is refused for not
  // being finite. Zero lessons is refused although 0 is what the option holds when no autoplay is
  // asked for.
  const std::vector<std::pair<Args, std::string>> refused = {
      {{"--autoplay", "2", "--input", "random"},
       "--autoplay and --input random cannot run together"},
      {{"--autoplay", "0"}, "--autoplay needs a number of lessons from 1 to 2147483647, not '0'"},
      {{"--autoplay", "many"},
       "--autoplay needs a number of lessons from 1 to 2147483647, not 'many'"},
      {{"--autoplay", "2", "--mistakes", "1.5"}, "--mistakes needs a rate from 0 to 1, not '1.5'"},
      {{"--autoplay", "2", "--mistakes", "nan"}, "--mistakes needs a rate from 0 to 1, not 'nan'"},
      {{"--mistakes", "0.5"}, "--mistakes goes with --autoplay"},
      {{"--input", "keyboard"}, "--input knows only 'random', not 'keyboard'"},
      {{"--seconds", "1e9"},
       "--seconds needs a number of seconds of at most 315360000 (ten years), not '1e9'"},
      {{"--seconds", "1e400"},
       "--seconds needs a number of seconds of at most 315360000 (ten years), not '1e400'"},
      {{"--seconds", "inf"}, "--seconds needs a number of seconds that is finite, not 'inf'"},
      {{"--seconds", "0"}, "--seconds needs a number of seconds above 0, not '0'"},
      {{"--seconds", "-2"}, "--seconds needs a number of seconds above 0, not '-2'"},
  };
  for (const auto& [args, reason] : refused) EXPECT_EQ(ParseGameOptions(args).error, reason);
}

// The version the CMake project declares, as this build's cache records it.
TEST(GameOptions, TheVersionIsTheProjectsVersion) {
  // Opened relative to the working directory. If it is not there, the loop reads nothing, the
  // version stays empty and the test is skipped.
  std::ifstream cache("CMakeCache.txt");
  std::string line, declared;
  // Looks for the line that starts with the entry's name and takes what follows its 29 characters.
  // Searching backwards from position 0 can match only at the start of the line.
  while (std::getline(cache, line))
    if (line.rfind("CMAKE_PROJECT_VERSION:STATIC=", 0) == 0) declared = line.substr(29);
  if (declared.empty()) GTEST_SKIP() << "no CMake cache here";
  // Comes before the search for the executable, so the built-in version is checked even where no
  // game was built.
  EXPECT_EQ(GameVersion(), declared);
  const std::filesystem::path game = std::filesystem::absolute("app/quorin_time");
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no " << game << " in this build";
  FILE* out = ::popen((Quoted(game.string()) + " --version").c_str(), "r");
  ASSERT_NE(out, nullptr);
  char buffer[128] = {};
  // One read is enough for a single short line. The count it returns sets the length of the string
  // compared below.
  const size_t got = std::fread(buffer, 1, sizeof buffer - 1, out);
  // Waits for the game to end. A status of 0 means it ended by itself with exit code 0.
  EXPECT_EQ(::pclose(out), 0);
  EXPECT_EQ(std::string(buffer, got), "quorin_time " + declared + "\n");
}
