// The skip button on a telling-time lesson's tutorial (it reaches the level through the hook the
// levels install).
#include <gtest/gtest.h>

#include "activities/free_hands_level.h"
#include "core/events/event_manager.h"
#include "core/tutorial_item.h"
#include "diagnostics/level_analytics_agent.h"
#include "engine/gameobject.h"
#include "tests/support/headless_game.h"
#include "ui/skip_tutorial_button.h"

namespace {

TEST(SkipTutorialButtonLesson, ASkipMarksTheLessonsTutorialDoneAndIsCountedOnce) {
  test_support::HeadlessGame game;
  LevelAnalyticsAgent* agent = LevelAnalyticsAgent::Instance();
  engine::GameObject* go = engine::CreateGameObject("Lesson");
  // The lesson stays inactive for the whole test, and its start and tutorial events are raised by
  // hand below.
  go->SetActive(false);
  auto* lesson = go->AddComponent<FreeHandsLevel>();
  lesson->levelNumber = 3;
  lesson->ActivityName = "TellingTime";
  // The start event goes first because the skip is counted in an open analytics session, which the
  // next line makes sure of.
  EventManager::ActivityEvents().LevelStarted("TellingTime", lesson);
  ASSERT_TRUE(agent->hasOpenSession);

  auto* skip = engine::CreateGameObject("SkipButton")->AddComponent<SkipTutorialButton>();
  TutorialItem tutorial;
  tutorial.ActvitiyName = "TellingTime";
  EventManager::ActivityEvents().StartTutorial(&tutorial, lesson);
  // Checked before the press as well, so that the check after it shows the skip itself set the
  // flag. The 3 in the expected log line is the levelNumber given above.
  ASSERT_FALSE(lesson->HasDoneTutorial());
  skip->SkipTutorial();
  EXPECT_TRUE(lesson->HasDoneTutorial());
  EXPECT_EQ(agent->numTutorialSkips, 1);
  EXPECT_TRUE(
      game.log->Contains("<color=green>LogEvent: EndTutorial TellingTime for level: 3</color>"));
}

}  // namespace
