// The autoplay driver: lessons played in-process as a child would through the real start-up and
// room, chosen by taps on the room's controls (press-to-start, Next, the level menu), with their
// coins, stars and unlocks stored, a completed lesson already in the store's file; a control that
// never comes ends the run as a time-out naming it; the executable's summary, the same for the
// same seed; mistakes cost stars.
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "app/game_session.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "core/player_status.h"
#include "engine/gameobject.h"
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

// What the hub heard of the choices: each lesson selected (press-to-start and tiles select; Next
// starts the next lesson without a selection) and each opening of the level menu.
struct Choices {
  Choices() {
    ActivityEvents& hub = EventManager::ActivityEvents();
    selectedId = hub.LevelSelectedEvent.Add(
        [this](const LevelItem& item) { selected.push_back(item.levelNumber); });
    expandedId = hub.LevelMenuExapandedEvent.Add([this](bool open) { menusOpened += open; });
  }
  ~Choices() {
    EventManager::ActivityEvents().LevelSelectedEvent.Remove(selectedId);
    EventManager::ActivityEvents().LevelMenuExapandedEvent.Remove(expandedId);
  }
  std::vector<int> selected;
  int menusOpened = 0;
  HubHandlerId selectedId{}, expandedId{};
};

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
    Choices choices;
    report = RunAutoplay(session, options, watcher);
    errors = session.errors();
    // On a fresh store press-to-start starts lesson 1, and each celebration's Next the next one.
    EXPECT_EQ(choices.selected, std::vector<int>{1});
    EXPECT_EQ(choices.menusOpened, 0);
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

TEST(Autoplay, ACarefulChildEarnsEveryLessonsThreeStarsWithoutAnError) {
  // All 17 lessons: each first task comes as the camera flies back from the tutorial, and the
  // mastery lesson writes each task in another reading.
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  {
    GameSession session(3);
    AutoplayOptions options;
    options.lessons = 17;
    options.seconds = 17 * 900.0;  // as the game gives them
    const AutoplayReport report = RunAutoplay(session, options);
    ASSERT_EQ(report.lessons.size(), 17u);
    EXPECT_FALSE(report.timedOut);
    for (int i = 0; i < 17; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(report.lessons[i].level, i + 1);
      EXPECT_EQ(report.lessons[i].stars, 3);
      EXPECT_EQ(report.lessons[i].wrongAnswers, 0);
    }
    ExpectOnlyTheStartUpsError(session.errors());
  }
  engine::Preferences::SetStore(nullptr);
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
  EXPECT_EQ(report.awaited, "");  // the run's own time ran out, not a control's
  engine::Preferences::SetStore(nullptr);
}

TEST(Autoplay, AStoreWhoseLastLessonIsAnotherStartsTheFirstFromTheLevelMenu) {
  // Press-to-start would start lesson 3: lesson 1 is chosen from the menu instead.
  auto store = std::make_unique<engine::MemoryPreferences>();
  store->SetInt(PlayerStatus::TELLING_TIME_LEVEL_PARAM, 3);
  store->SetInt(PlayerStatus::TELLING_TIME_LAST_PLAYED_LEVEL_PARAM, 3);
  engine::Preferences::SetStore(std::move(store));
  {
    GameSession session(11);
    AutoplayOptions options;
    options.lessons = 2;
    Choices choices;
    const AutoplayReport report = RunAutoplay(session, options);
    ASSERT_EQ(report.lessons.size(), 2u);
    EXPECT_FALSE(report.timedOut);
    EXPECT_EQ(report.lessons[0].level, 1);
    EXPECT_EQ(report.lessons[1].level, 2);
    EXPECT_EQ(choices.selected, std::vector<int>{1});  // lesson 1's tile; then Next
    EXPECT_EQ(choices.menusOpened, 1);
    ExpectOnlyTheStartUpsError(session.errors());
  }
  engine::Preferences::SetStore(nullptr);
}

TEST(Autoplay, ACelebrationWhoseNextLeadsElsewhereIsLeftThroughTheLevelMenu) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  {
    GameSession session(13);
    AutoplayWatcher watcher;
    // Lesson 1's Next would start lesson 5; the autoplay wants lesson 2.
    watcher.lessonCompleted = [](const LessonResult& lesson) {
      if (lesson.level == 1) TellingTimeActivity::Instance()->nextLevelNumber = 5;
    };
    AutoplayOptions options;
    options.lessons = 2;
    Choices choices;
    const AutoplayReport report = RunAutoplay(session, options, watcher);
    ASSERT_EQ(report.lessons.size(), 2u);
    EXPECT_FALSE(report.timedOut);
    EXPECT_EQ(report.lessons[1].level, 2);
    // Press-to-start's selection of lesson 1, then lesson 2's tile.
    EXPECT_EQ(choices.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(choices.menusOpened, 1);
    ExpectOnlyTheStartUpsError(session.errors());
  }
  engine::Preferences::SetStore(nullptr);
}

TEST(Autoplay, AControlThatNeverComesEndsTheRunAsATimeOutNamingIt) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  {
    GameSession session(3);
    AutoplayWatcher watcher;
    // Free play runs, but its press-to-start button is taken away before it comes in.
    watcher.started = [](int) {
      if (LevelPressToStartTT::Exists())
        LevelPressToStartTT::Instance()->gameObject()->SetActive(false);
    };
    AutoplayOptions options;
    options.lessons = 1;
    const AutoplayReport report = RunAutoplay(session, options, watcher);
    EXPECT_TRUE(report.timedOut);
    EXPECT_EQ(report.awaited, "press-to-start-button");
    EXPECT_TRUE(report.lessons.empty());
    // Given up within about a minute of waiting, long before the run's own 900 s.
    EXPECT_LT(report.frames, session.FramesFor(120.0));
    std::string summary(4096, '\0');
    std::FILE* out = fmemopen(summary.data(), summary.size(), "w");
    ASSERT_NE(out, nullptr);
    PrintAutoplaySummary(report, out);
    std::fclose(out);
    EXPECT_NE(summary.find("(no press-to-start-button came to tap)\n"), std::string::npos)
        << summary;
    EXPECT_NE(summary.find("autoplay timed-out yes\nautoplay awaited press-to-start-button\n"),
              std::string::npos)
        << summary;
  }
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
    // The tasks' coins, lesson 1's, paid by its celebration before its Next starts lesson 2, and
    // lesson 2's, which its celebration still owed at the quit.
    EXPECT_EQ(QueryOther(dir / "preferences.sqlite",
                         "SELECT value FROM preferences WHERE key = 'PlayerCoins'"),
              "650");
  }
  EXPECT_EQ(runs[0].status, 0);
  const std::string& out = runs[0].out;
  for (const char* line :
       {"autoplay session 1\n", "autoplay lesson-completed 1 stars 3 coins 170\n",
        // Lesson 1's celebration has paid its 50 coins before its Next starts lesson 2.
        "autoplay lesson-completed 2 stars 3 coins 600\n", "Autoplay: 2 of 2 lessons completed in ",
        "autoplay lessons-completed 2\n", "autoplay coins 600\n", "autoplay stars 1 3\n",
        "autoplay stars 2 3\n", "autoplay errors-logged ", "autoplay timed-out no\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // Every error line on the console is the start-up's announced one.
  for (size_t at = runs[0].err.find("[E] "); at != std::string::npos;
       at = runs[0].err.find("[E] ", at + 1))
    EXPECT_EQ(runs[0].err.substr(at + 4, runs[0].err.find('\n', at) - at - 4),
              test_support::LANDING_CAMERA_ERROR);
  EXPECT_EQ(runs[1].status, 0);
  EXPECT_EQ(runs[1].out, out);
}
