// The game's command line: good argument lists give their options, bad ones one line of error,
// and the executable answers a bad list with exit code 2 before it starts anything.
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

struct Good {
  Args args;
  bool headless;
  float seconds;
  long seed;  // -1: none
  std::string prefs;
  std::string log;
  bool help;
  bool version;
};

const std::vector<Good> kGood = {
    {{}, false, 10.f, -1, "", "", false, false},
    {{"--headless"}, true, 10.f, -1, "", "", false, false},
    {{"--headless", "--seconds", "2.5"}, true, 2.5f, -1, "", "", false, false},
    {{"--seconds", "0"}, false, 0.f, -1, "", "", false, false},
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

const std::vector<Args> kBad = {
    {"--seconds"},
    {"--seconds", "-1"},
    {"--seconds", "ten"},
    {"--seconds", "1e40"},
    {"--seconds", "nan"},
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
};

std::string Joined(const Args& args) {
  std::string out;
  for (const std::string& a : args) out += "[" + a + "]";
  return out;
}

// Single quotes keep every argument as it is; a quote inside one is closed, escaped and reopened.
std::string Quoted(const std::string& arg) {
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
    EXPECT_FLOAT_EQ(o.seconds, g.seconds);
    EXPECT_EQ(o.seed.has_value(), g.seed >= 0);
    if (o.seed && g.seed >= 0) {
      EXPECT_EQ(static_cast<long>(*o.seed), g.seed);
    }
    EXPECT_EQ(o.prefsPath, g.prefs);
    EXPECT_EQ(o.logPath, g.log);
    EXPECT_EQ(o.showHelp, g.help);
    EXPECT_EQ(o.showVersion, g.version);
  }
}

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
  const std::filesystem::path game = std::filesystem::absolute("app/quorin_time");
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "no " << game << " in this build";
  auto run = [&](const Args& args) {
    std::string command = Quoted(game.string());
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const Args& args : kBad) EXPECT_EQ(run(args), 2) << Joined(args);
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_EQ(run({"--version"}), 0);
}
