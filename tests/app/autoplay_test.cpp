// The autoplay driver: lessons played in-process as a child would through the real start-up and
// room, with their coins, stars and unlocks stored, a completed lesson already in the store's file;
// the executable's summary, the same for the same seed; mistakes cost stars.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "tests/content/game_start_support.h"
#include "tests/support/run_game.h"
#include "tests/support/store_files.h"

namespace {

using store_files::QueryFileAlone;
using store_files::QueryOther;
using store_files::TempDir;

std::string Stored(const std::string& path, const std::string& key) {
  return QueryOther(path, "SELECT value FROM preferences WHERE key = '" + key + "'");
}

// The start-up's one announced error, and no other.
void ExpectOnlyTheStartUpsError(const std::vector<std::string>& errors) {
  for (const std::string& error : errors) EXPECT_EQ(error, test_support::LANDING_CAMERA_ERROR);
}

}  // namespace

TEST(Autoplay, PlaysTheFirstThreeLessonsAndStoresWhatTheyEarn) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
  AutoplayReport report;
  std::vector<std::string> inTheFile;  // the coins the file itself held after each lesson
  std::vector<std::string> errors;
  {
    GameSession session(42);
    AutoplayWatcher watcher;
    watcher.lessonCompleted = [&](const LessonResult&) {
      inTheFile.push_back(
          QueryFileAlone(path, "SELECT value FROM preferences WHERE key = 'PlayerCoins'"));
    };
    AutoplayOptions options;
    options.lessons = 3;
    report = RunAutoplay(session, options, watcher);
    errors = session.errors();
  }
  engine::Preferences::SetStore(nullptr);

  ASSERT_EQ(report.lessons.size(), 3u);
  EXPECT_FALSE(report.timedOut);
  EXPECT_EQ(report.errorsLogged, static_cast<int>(errors.size()));
  ExpectOnlyTheStartUpsError(errors);
  EXPECT_EQ(report.session, 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(report.lessons[i].level, i + 1);
    EXPECT_EQ(report.lessons[i].stars, 3);
    EXPECT_EQ(report.lessons[i].wrongAnswers, 0);
    // A completed lesson is a sync point: its coins were in the file itself at once.
    ASSERT_LT(static_cast<size_t>(i), inTheFile.size());
    EXPECT_EQ(inTheFile[i], std::to_string(report.lessons[i].coinsAfter));
  }
  EXPECT_LT(report.lessons[0].coinsAfter, report.lessons[1].coinsAfter);
  EXPECT_LT(report.lessons[1].coinsAfter, report.lessons[2].coinsAfter);
  EXPECT_EQ(report.coins, report.lessons[2].coinsAfter);
  // The stored profile: the coins (with lesson 3's completion, which its celebration still owed
  // at the quit and paid before the quit's sync point), the session, and the fourth lesson
  // unlocked and next to play.
  EXPECT_EQ(Stored(path, "PlayerCoins"), std::to_string(report.coins + 50));
  EXPECT_EQ(Stored(path, "PlayerSessions"), "1");
  EXPECT_EQ(Stored(path, "TellingTimeLevel"), "4");
  EXPECT_EQ(Stored(path, "TellingTimeLastPlayedLevel"), "4");
  EXPECT_EQ(QueryOther(path, "PRAGMA integrity_check"), "ok");
}

TEST(Autoplay, MistakesCostStars) {
  auto play = [](double rate) {
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
    GameSession session(7);
    AutoplayOptions options;
    options.lessons = 2;
    options.mistakeRate = rate;
    const AutoplayReport report = RunAutoplay(session, options);
    ExpectOnlyTheStartUpsError(session.errors());
    return report;
  };
  const AutoplayReport careful = play(0.0);
  const AutoplayReport careless = play(1.0);
  ASSERT_EQ(careful.lessons.size(), 2u);
  ASSERT_EQ(careless.lessons.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(careful.lessons[i].stars, 3);
    EXPECT_LT(careless.lessons[i].stars, 3);
    EXPECT_GT(careless.lessons[i].wrongAnswers, 0);
  }
  engine::Preferences::SetStore(nullptr);
}

TEST(Autoplay, TimeRunningOutEndsItWithWhatWasDone) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  GameSession session(3);
  AutoplayOptions options;
  options.lessons = 5;
  options.seconds = 20.0;
  const AutoplayReport report = RunAutoplay(session, options);
  EXPECT_TRUE(report.timedOut);
  EXPECT_TRUE(report.lessons.empty());
  EXPECT_EQ(report.frames, 600u);
  engine::Preferences::SetStore(nullptr);
}

TEST(Autoplay, TheGamePlaysLessonsToASummaryTheSameWayForTheSameSeed) {
  if (!run_game::Built()) GTEST_SKIP() << "no game in this build";
  std::vector<run_game::Result> runs;
  for (int i = 0; i < 2; ++i) {
    TempDir dir;
    runs.push_back(run_game::Run(
        {"--headless", "--autoplay", "2", "--seed", "5", "--prefs", dir / "preferences.sqlite"},
        dir.path()));
    // The tasks' coins and lesson 1's, paid by its celebration while lesson 2 plays, and lesson
    // 2's, which its celebration still owed at the quit.
    EXPECT_EQ(QueryOther(dir / "preferences.sqlite",
                         "SELECT value FROM preferences WHERE key = 'PlayerCoins'"),
              "650");
  }
  EXPECT_EQ(runs[0].status, 0);
  const std::string& out = runs[0].out;
  for (const char* line :
       {"autoplay session 1\n", "autoplay lesson-completed 1 stars 3 coins 170\n",
        "Autoplay: 2 of 2 lessons completed in ", "autoplay lessons-completed 2\n",
        "autoplay coins 600\n", "autoplay stars 1 3\n", "autoplay stars 2 3\n",
        "autoplay errors-logged ", "autoplay timed-out no\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Every error line on the console is the start-up's announced one.
  for (size_t at = runs[0].err.find("[E] "); at != std::string::npos;
       at = runs[0].err.find("[E] ", at + 1))
    EXPECT_EQ(runs[0].err.substr(at + 4, runs[0].err.find('\n', at) - at - 4),
              test_support::LANDING_CAMERA_ERROR);
  EXPECT_EQ(runs[1].status, 0);
  EXPECT_EQ(runs[1].out, out);
}
