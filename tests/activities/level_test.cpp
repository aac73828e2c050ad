/*
 * Runs one level component through its life and checks what it saves, reports and announces. Tests
 * push the level directly or raise activity events, then read the outcome from the saved player
 * values, the analytics agents, the log or a listener of their own. An ended level is still in
 * memory until a frame has run, so the tests that expect it gone step one frame first.
 */
#include "activities/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "diagnostics/activity_analytics_agent.h"
#include "diagnostics/level_analytics_agent.h"
#include "engine/gameobject.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

// Stands in for a real kind of level: it builds no tasks and counts the two overridden calls, so a
// test can tell how often, and at what moment, the base class makes them.
class CountingLevel : public Level {
 public:
  int generated = 0;
  int started = 0;
  void GenerateTasks() override { ++generated; }

 protected:
  void OnStartHook() override { ++started; }
};

std::string EventLine(const std::string& text) {
  return "<color=green>LogEvent: " + text + "</color>";
}

class LevelTest : public test_support::HeadlessGameTest {
 protected:
  // The component is added before its number and activity are set, so nothing that runs at
  // creation can rely on them. GenerateTasks has already run once when this returns.
  CountingLevel* Make(int number, const std::string& activity = "TellingTime") {
    auto* level = engine::CreateGameObject("Level")->AddComponent<CountingLevel>();
    level->levelNumber = number;
    level->ActivityName = activity;
    return level;
  }
};

}  // namespace

TEST_F(LevelTest, StarKeyAndBestStars) {
  EXPECT_EQ(Level::GetStarsSaveKey("TellingTime", 7), "TellingTime_Lvl7_Stars");
  EXPECT_EQ(Level::GetStarsSaveKey("Balloon", 12), "Balloon_Lvl12_Stars");
  CountingLevel* level = Make(7);
  EXPECT_EQ(level->StarSaveKey(), "TellingTime_Lvl7_Stars");
  EXPECT_EQ(level->CurrentStars(), 0);
  ActivityEvents& ev = EventManager::ActivityEvents();
  // The last argument is the star count: 2 is saved because it beats the 0 held so far.
  ev.LevelCelebrationCompleted("TellingTime", level, 50, 2);
  EXPECT_EQ(Level::GetStars("TellingTime", 7), 2);
  ev.LevelCelebrationCompleted("TellingTime", level, 50, 1);  // not better: kept
  EXPECT_EQ(level->CurrentStars(), 2);
  // Level 7 is still alive when this event names level 8, so its own best must stay at 2 although
  // 3 is higher.
  ev.LevelCelebrationCompleted("TellingTime", Make(8), 50, 3);  // another level
  EXPECT_EQ(level->CurrentStars(), 2);
  ev.LevelCelebrationCompleted("TellingTime", level, 50, 3);
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl7_Stars", 0), 3);
}

TEST_F(LevelTest, RaisingWrongAnswersReportsToAnalytics) {
  ActivityAnalyticsAgent* activityAgent = ActivityAnalyticsAgent::Instance();
  LevelAnalyticsAgent* levelAgent = LevelAnalyticsAgent::Instance();
  CountingLevel* level = Make(3);
  EventManager::ActivityEvents().ActivityReady("TellingTime");
  EventManager::ActivityEvents().LevelStarted("TellingTime", level);
  // A rise counts as one report whatever its size: the call with 2 brings the agents to 1, and the
  // step from 2 to 3 brings them to 2.
  level->SetWrongAnswers(2);
  EXPECT_EQ(activityAgent->numWrongAnswers, 1);
  level->SetWrongAnswers(3);
  EXPECT_EQ(activityAgent->numWrongAnswers, 2);
  EXPECT_EQ(levelAgent->numWrongAnswers, 2);
  level->SetWrongAnswers(3);  // no rise
  level->SetWrongAnswers(0);  // the reset of a new task
  EXPECT_EQ(activityAgent->numWrongAnswers, 2);
  EXPECT_EQ(levelAgent->numWrongAnswers, 2);
  EXPECT_EQ(level->WrongAnswers(), 0);
  level->OnSublevelDowngrade();
  EXPECT_EQ(levelAgent->numSubLevelDowngrades, 1);
  // Another activity's level is not counted.
  CountingLevel* other = Make(1, "Balloon");
  other->SetWrongAnswers(1);
  EXPECT_EQ(activityAgent->numWrongAnswers, 2);
  // The level's end closes its session.
  engine::Destroy(level->gameObject());
  platform.RunFrames(1);
  EXPECT_FALSE(levelAgent->hasOpenSession);
}

TEST_F(LevelTest, ReadyForTutorialAnnouncesTheStartAndAsksForTheTutorial) {
  CountingLevel* level = Make(5);
  // The kind's set-up comes before the request: without a tutorial the first task starts
  // inside it.
  int startedAtRequest = -1;
  // The listener copies the counter while the request is being raised, since reading it afterwards
  // could not show the order. The initial -1 would remain if no request came.
  EventManager::ActivityEvents().RequestTutorialEvent.Add([&](const std::string&, Level* l) {
    startedAtRequest = static_cast<CountingLevel*>(l)->started;
  });
  level->OnReadyForTutorial();
  EXPECT_EQ(startedAtRequest, 1);
  const auto texts = log->Texts();
  const auto at = [&](const std::string& line) {
    // A line that was not logged yields texts.size(), so both positions are asserted to be below
    // it before they are compared. Otherwise a missing tutorial line would pass as one that came
    // later.
    return std::find(texts.begin(), texts.end(), line) - texts.begin();
  };
  const auto started = at(EventLine("LevelStarted activity TellingTime level: 5"));
  const auto tutorial = at(EventLine("RequestTutorial TellingTime for level: 5"));
  ASSERT_LT(started, static_cast<long>(texts.size()));
  ASSERT_LT(tutorial, static_cast<long>(texts.size()));
  EXPECT_LT(started, tutorial);
  EXPECT_EQ(level->started, 1);
}

TEST_F(LevelTest, CompletionAnnouncesCoinsAndStarsThenEndsTheLevel) {
  CountingLevel* level = Make(4);
  level->coinsOnLevelComplete = 60;
  level->totalWrongAnswers = 1;
  // The reference turns false once the level is destroyed, which a raw pointer could not show.
  engine::Ref<Level> ref(level);
  int coins = -1, stars = -1;
  Level* announced = nullptr;
  EventManager::ActivityEvents().LevelCompletedEvent.Add(
      [&](const std::string&, Level* l, int c, int s) {
        announced = l;
        coins = c;
        stars = s;
      });
  level->LevelCompleted();
  EXPECT_EQ(announced, level);
  EXPECT_EQ(coins, 60);
  // One wrong answer in the whole level costs one star, leaving 2, while the 60 coins are passed
  // on unchanged.
  EXPECT_EQ(stars, 2);
  platform.RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LevelTest, AnyLevelSelectionEndsTheRunningLevel) {
  CountingLevel* level = Make(3);
  engine::Ref<Level> ref(level);
  LevelItem same;
  // The number equals that of the running level, so choosing the same level again must end it too.
  same.levelNumber = 3;
  EventManager::ActivityEvents().LevelSelected(same);
  platform.RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(LevelTest, ReEnablingResetsTheWrongAnswersButKeepsTheTasks) {
  CountingLevel* level = Make(2);
  EXPECT_EQ(level->generated, 1);
  level->totalWrongAnswers = 4;
  level->SetEnabled(false);
  level->SetEnabled(true);
  EXPECT_EQ(level->totalWrongAnswers, 0);
  EXPECT_EQ(level->generated, 1);
}

TEST_F(LevelTest, AnEndedLevelNeitherBeginsNorTakesEventsMeantForIt) {
  CountingLevel* level = Make(5);
  engine::Ref<Level> ref(level);
  // From here until the frame below, the level still exists but is no longer live. Calls and
  // events that reach it in that gap must have no effect: no start hook, no tutorial request, no
  // stars saved.
  level->EndLevel();
  EXPECT_FALSE(level->IsLive());
  level->OnReadyForTutorial();
  EXPECT_EQ(level->started, 0);
  EXPECT_FALSE(log->Contains(EventLine("RequestTutorial TellingTime for level: 5")));
  EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", level, 50, 3);
  EXPECT_EQ(Level::GetStars("TellingTime", 5), 0);
  platform.RunFrames(1);
  EXPECT_FALSE(ref);
}
