/*
 * Runs the telling-time activity in a headless game, from the request that spawns it to the levels
 * it loads, the progress it stores and the debug pages that edit both. The fixture's helpers raise
 * the same kind of events the game uses, and the tests then compare the running level with the
 * unlocked and last played numbers in the player profile. Spawning happens inside the request, but
 * the first level loads only in the next frame, so most tests run a frame before they select
 * anything. Levels that are replaced leave the world at the end of a frame, which is why some
 * checks wait for one more.
 */
#include "activities/telling_time_activity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/activity_manager.h"
#include "activities/activity_parent.h"
#include "activities/activity_type_field.h"
#include "activities/clock_control.h"
#include "activities/free_hands_level.h"
#include "activities/free_style_level.h"
#include "activities/level_menu_list.h"
#include "activities/telling_time_level.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/gameobject.h"
#include "engine/world.h"
#include "level_menu_test_support.h"
#include "telling_time_level_support.h"
#include "tests/support/headless_game.h"
#include "ui/activity_readers.h"
#include "ui/telling_time_hud.h"

namespace {

// The room's activity: free play at 0 and lessons 1 to 17 (those above `lastEnabled` disabled).
engine::Template ActivityTemplate(bool allUnlocked, int lastEnabled = 17) {
  // The flags are captured by value because the lambda runs later, when the template is
  // instantiated and this function's parameters are gone.
  return {"TellingTimeActivity", [allUnlocked, lastEnabled](engine::GameObject& root) {
            root.AddComponent<ActivityTypeField>("TellingTime");
            auto* activity = root.AddComponent<TellingTimeActivity>();
            activity->allLevelsUnlocked = allUnlocked;
            auto* clock =
                engine::CreateGameObject("Clock", root.transform())->AddComponent<ClockControl>();
            activity->clockControl = engine::Ref<ClockControl>(clock);
            activity->levels.push_back(
                MakeLevelTemplate<FreeStyleLevel>("FreeStyle", 0, [](FreeStyleLevel& l) {
                  // One sublevel with one task, which is where the task count of 1 expected for
                  // free play comes from.
                  l.sublevels.push_back(MakeSublevel(1, {PresetTask(12, 0)}));
                }));
            // With free play this makes 18 templates. Lessons above lastEnabled are still in the
            // list but disabled: with 10, lessons 11 to 17 are.
            for (int n = 1; n <= TellingTimeActivity::TT_LEVELS_COUNT; ++n)
              activity->levels.push_back(MakeLevelTemplate<FreeHandsLevel>(
                  "Lesson" + std::to_string(n), n,
                  [](FreeHandsLevel& l) {
                    l.sublevels.push_back(MakeSublevel(1, {PresetTask(3, 20)}, 2));
                  },
                  n <= lastEnabled));
          }};
}

class TellingTimeActivityTest : public test_support::HeadlessGameTest {
 protected:
  TellingTimeActivityTest() : HeadlessGameTest({.seed = 5}) {}
  void SetUp() override { ActivityManager::Instance(); }
  // The room's slot spawns the activity on request.
  TellingTimeActivity* Request(bool allUnlocked, int lastEnabled = 17) {
    engine::GameObject* slot = engine::CreateGameObject("TellingTimeSlot");
    slot->AddComponent<ActivityTypeField>("TellingTime");
    auto* parent = slot->AddComponent<ActivityParent>();
    parent->activityGameObject = ActivityTemplate(allUnlocked, lastEnabled);
    // The template has to be in place before this event, since the slot spawns the activity during
    // the call and the instance is read right after it.
    EventManager::ActivityEvents().RequestActivity("TellingTime");
    return dynamic_cast<TellingTimeActivity*>(parent->activityInstance.get());
  }
  // The load happens inside the event: tests read Running() straight after a selection, with no
  // frame between.
  void Select(int number) {
    LevelItem item;
    item.levelNumber = number;
    EventManager::ActivityEvents().LevelSelected(item);
  }
  // The running level completes, and its celebration ends.
  void Complete() {
    TellingTimeLevel* level = TellingTimeActivity::currentLevel();
    // A failed ASSERT leaves only this helper, not the test that called it; it keeps the next line
    // from using a null level.
    ASSERT_NE(level, nullptr);
    level->LevelCompleted();
  }
  void CelebrationEnds() {
    // The level argument is null, so the lesson to start next cannot be taken from the event; the
    // activity has to remember it from the completion.
    EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", nullptr, 50, 3);
  }
  int Running() const {
    TellingTimeLevel* level = TellingTimeActivity::currentLevel();
    // No level is -1 because 0 is already the number of free play.
    return level ? level->levelNumber : -1;
  }
  PlayerStatus& Profile() { return PlayerStatus::GetInstance(); }
  int Unlocked() { return Profile().GetUnlockedLevel("TellingTime"); }
  int LastPlayed() { return Profile().GetPreviousPlayedLevel("TellingTime"); }
};

}  // namespace

TEST_F(TellingTimeActivityTest, ADirectStartLoadsFreePlayAndUnlocksEveryLessonByDefault) {
  TellingTimeActivity* activity = Request(true);
  ASSERT_NE(activity, nullptr);
  // The unlock is stored during the request, before any frame has run, while the level itself
  // waits for the first frame.
  EXPECT_EQ(Unlocked(), 17);
  EXPECT_EQ(TellingTimeActivity::Instance(), activity);
  platform.RunFrames(1);
  EXPECT_EQ(Running(), 0);
  // Free play runs as level 0, yet the last played level reads 1: the profile speaks of lessons,
  // which start at 1.
  EXPECT_EQ(LastPlayed(), 1);
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  EXPECT_EQ(level->clockControl.get(), activity->clockControl.get());
  EXPECT_TRUE(
      log->Contains("<color=green>LogEvent: RefreshProgress for activity  TellingTime lvl 0 total "
                    "tasks 1</color>"))
      << "progress refresh";
  EXPECT_EQ(activity->GetNumTasks(), 1);
}

TEST_F(TellingTimeActivityTest, DuringASceneChangeNothingLoads) {
  // Set before the request, because the load it must hold back would come in the first frame after
  // it.
  GameStatus::GetInstance().SetInSceneTransition(true);
  Request(true);
  platform.RunFrames(2);
  EXPECT_EQ(Running(), -1);
}

TEST_F(TellingTimeActivityTest, ACompletedLessonUnlocksTheNextWhichStartsAfterItsCelebration) {
  Request(false);
  platform.RunFrames(1);
  EXPECT_EQ(Unlocked(), 1);
  Select(5);
  EXPECT_EQ(Running(), 5);
  EXPECT_EQ(LastPlayed(), 5);
  // Selecting a lesson above the unlocked one raises the unlock to it, here from 1 to 5.
  // Completing it then moves both stored numbers on to 6, before lesson 6 is running.
  EXPECT_EQ(Unlocked(), 5);
  Complete();
  EXPECT_EQ(Unlocked(), 6);
  EXPECT_EQ(LastPlayed(), 6);
  CelebrationEnds();
  EXPECT_EQ(Running(), 6);
  EXPECT_EQ(LastPlayed(), 6);
}

TEST_F(TellingTimeActivityTest, AfterTheLastLessonComesTheFirst) {
  Request(false);
  platform.RunFrames(1);
  Select(17);
  Complete();
  // Never stored above the last lesson.
  EXPECT_EQ(Unlocked(), 17);
  // There is no lesson 18 to move on to, so the stored number stays at 17 until the celebration
  // ends. The sequence then wraps to lesson 1, not to free play at 0, and the unlock keeps its 17.
  EXPECT_EQ(LastPlayed(), 17);
  CelebrationEnds();
  EXPECT_EQ(Running(), 1);
  EXPECT_EQ(LastPlayed(), 1);
  EXPECT_EQ(Unlocked(), 17);
}

TEST_F(TellingTimeActivityTest, ASelectionStartsAFreshLevelAndKeepsAHigherUnlock) {
  Request(false);
  platform.RunFrames(1);
  Profile().DebugOnlySetActivityUnlockedLevel("TellingTime", 9);
  Select(7);
  // A Ref turns false once its object is destroyed, so it can tell a replaced level from a live
  // one where a raw pointer would dangle. The frame run before each check lets the destroy be
  // carried out.
  engine::Ref<TellingTimeLevel> seven(TellingTimeActivity::currentLevel());
  Select(3);
  EXPECT_EQ(Running(), 3);
  EXPECT_EQ(LastPlayed(), 3);
  // The unlock only goes up: 9 outlasts the selections of 7 and 3.
  EXPECT_EQ(Unlocked(), 9);
  platform.RunFrames(1);
  EXPECT_FALSE(seven);
  EXPECT_EQ(Running(), 3);
  // The same number again gives a fresh copy.
  engine::Ref<TellingTimeLevel> three(TellingTimeActivity::currentLevel());
  Select(3);
  platform.RunFrames(1);
  EXPECT_FALSE(three);
  EXPECT_EQ(Running(), 3);
}

TEST_F(TellingTimeActivityTest, ACelebrationEndingAfterAnotherChoiceStartsNothing) {
  Request(false);
  platform.RunFrames(1);
  Select(5);
  Complete();
  Select(2);  // chosen during the celebration
  CelebrationEnds();
  // Completing lesson 5 had lined up lesson 6; the selection of 2 must cancel that, or the
  // celebration's end would replace the player's choice.
  EXPECT_EQ(Running(), 2);
  platform.RunFrames(1);
  int live = 0;
  for (TellingTimeLevel* level : engine::World::Get().FindObjectsOfType<TellingTimeLevel>())
    if (!level->IsDestroying()) ++live;
  EXPECT_EQ(live, 1);
  // Nor does a celebration's end with no completion before it.
  CelebrationEnds();
  platform.RunFrames(1);
  EXPECT_EQ(Running(), 2);
}

TEST_F(TellingTimeActivityTest, StartingALevelEndsTheRunningOneFirst) {
  Request(false);
  platform.RunFrames(1);
  engine::Ref<TellingTimeLevel> freePlay(TellingTimeActivity::currentLevel());
  ASSERT_TRUE(freePlay);
  // Calls the activity directly instead of raising a selection, so the order of ending and
  // starting is tested on LoadLevel itself.
  TellingTimeActivity::Instance()->LoadLevel(7);
  EXPECT_FALSE(freePlay->IsLive());  // at once, not at the end of the frame
  platform.RunFrames(1);
  EXPECT_FALSE(freePlay);
  EXPECT_EQ(Running(), 7);
}

TEST_F(TellingTimeActivityTest, OnlyEnabledTemplatesArePlayed) {
  TellingTimeActivity* activity = Request(false, 10);
  // Free play and lessons 1 to 10 make 11; the seven disabled lessons are not listed.
  EXPECT_EQ(activity->GetLevelsList().size(), 11u);
  platform.RunFrames(1);
  Select(10);
  Complete();
  CelebrationEnds();
  // Lesson 11 exists but is disabled, so lesson 10 counts as the last and the sequence wraps to 1.
  EXPECT_EQ(Running(), 1);
  Select(12);  // disabled: no level runs
  platform.RunFrames(1);
  EXPECT_EQ(Running(), -1);
}

TEST_F(TellingTimeActivityTest, AMissingLevelFallsBackToFreePlay) {
  TellingTimeActivity* activity = Request(false);
  platform.RunFrames(1);
  Select(5);
  EXPECT_EQ(LastPlayed(), 5);
  activity->LoadLevel(30);
  EXPECT_EQ(Running(), 0);
  // The fallback also overwrites the stored 5, giving the same 1 that a direct start into free
  // play shows.
  EXPECT_EQ(LastPlayed(), 1);
  EXPECT_TRUE(log->ContainsSubstring("Level requested not found. Number [30]"));
}

TEST_F(TellingTimeActivityTest, AnUnlockRebuildsTheHudTiles) {
  engine::GameObject* hudGo = engine::CreateGameObject("TellingTimeHud");
  auto* hud = hudGo->AddComponent<TellingTimeHud>();
  LevelMenuList* list = level_menu_support::MakeList();
  hud->levelMenuList = engine::Ref<LevelMenuList>(list);
  Request(false);
  platform.RunFrames(1);
  Select(2);
  // Clear the tiles the start built, to see the completion build them again.
  for (engine::Transform* t : list->viewportContent->transform()->children())
    engine::Destroy(t->gameObject());
  // Destroy takes effect at the end of the frame, so the children list can be walked safely above,
  // and the tiles are gone only after this step.
  platform.RunFrames(1);
  ASSERT_TRUE(level_menu_support::Tiles(list).empty());
  Complete();
  // Free play and 17 lessons give 18 tiles. No frame runs after the completion, so the rebuild has
  // to happen within it.
  EXPECT_EQ(level_menu_support::Tiles(list).size(), 18u);
}

namespace {

// The label must match exactly, "\n\r" breaks included; null comes back when no button carries it.
std::shared_ptr<VTDebugMenuButton> ButtonOf(const VTDebugMenu& page, const std::string& label) {
  for (const auto& b : page.navButtons())
    if (b->navBtnText() == label) return b;
  return nullptr;
}

}  // namespace

TEST_F(TellingTimeActivityTest, DebugPages) {
  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = true;
  // The pages are made before any activity exists, so they must look up the running level when
  // used; the null text checked below is that early state.
  TellingTimeActivity::AddDebugMenu();
  std::shared_ptr<VTDebugMenu> root;
  for (const auto& page : VTDebugMenuManager::initialMenus())
    if (page->MenuName == "Telling Time") root = page;
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->navButtons().size(), 4u);  // back, then the three sub-pages
  const auto task = root->navButtons()[1]->navigateToMenu();
  const auto tutorials = root->navButtons()[2]->navigateToMenu();
  const auto progress = root->navButtons()[3]->navigateToMenu();
  EXPECT_EQ(task->MenuName, "Current Task");
  EXPECT_EQ(tutorials->MenuName, "Telling Time\n\rTutorials");
  EXPECT_EQ(progress->MenuName, "Telling Time\n\rLevel Progress");
  const std::string& r = VTDebugMenu::TEXT_RETURN;

  task->RefreshText();
  EXPECT_EQ(task->textAreaText(), "Current level is null");
  Request(false);
  platform.RunFrames(1);
  Select(4);
  platform.RunFrames(1);  // free play goes at the end of the frame
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  EventManager::ActivityEvents().EndTutorial("TellingTime", level);
  ASSERT_NE(level->CurrentTask(), nullptr);
  // 23:55 puts both fields at their upper edge. The hour button gives 0:55 and the minute button
  // 0:00: each field wraps alone, as a carry from the minutes would have made it 1:00.
  level->CurrentTask()->Hours = 23;
  level->CurrentTask()->Minutes = 55;
  ButtonOf(*task, "Increase\n\rHour")->Press();
  ButtonOf(*task, "Increase\n\rMinute")->Press();
  EXPECT_EQ(level->CurrentTask()->Hours, 0);
  EXPECT_EQ(level->CurrentTask()->Minutes, 0);
  EXPECT_EQ(task->textAreaText(), "Current task: 0:00" + r + r + "Minutes source type: All" + r +
                                      "Use AM/PM: False" + r + "Use 24H format: False" + r +
                                      "Use Half Qaurter: False" + r + "Use Period of Day: False" +
                                      r + "Force Instruction next hour: False" + r);
  EXPECT_EQ(
      log->Count("<color=green>LogEvent: NextTask TellingTime question TellingTimeTask</color>"), 3)
      << "the first task and two changes";

  tutorials->RefreshText();
  // 34 characters reach just to the first letter of the flag for lesson 1, leaving out the rest of
  // the list.
  EXPECT_EQ(tutorials->textAreaText().substr(0, 34), "Has seen Tutorial for Level 01 : F");
  ButtonOf(*tutorials, "Toggle\n\rLevel 03")->Press();
  EXPECT_TRUE(Profile().GetTutorialSeen("TellingTime", 3));
  ButtonOf(*tutorials, "Set All\n\rUnviewed")->Press();
  EXPECT_FALSE(Profile().GetTutorialSeen("TellingTime", 3));

  progress->RefreshText();
  // The 4 comes from selecting lesson 4 above, which raised the unlock.
  EXPECT_EQ(progress->textAreaText(), "Current Max Level Reached : 04");
  ButtonOf(*progress, "Unlock All")->Press();
  ButtonOf(*progress, "Increase\n\rMax Level")->Press();
  EXPECT_EQ(Unlocked(), 17);  // never stored above the last lesson
  EXPECT_EQ(progress->textAreaText(), "Current Max Level Reached : 17");
}

TEST_F(TellingTimeActivityTest, TheMaxLevelButtonStoresNothingAboveTheLastLesson) {
  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = true;
  TellingTimeActivity::AddDebugMenu();
  std::shared_ptr<VTDebugMenu> progress;
  for (const auto& page : VTDebugMenuManager::initialMenus())
    if (page->MenuName == "Telling Time") progress = page->navButtons()[3]->navigateToMenu();
  ASSERT_NE(progress, nullptr);
  Profile().DebugOnlySetActivityUnlockedLevel("TellingTime", 17);
  ButtonOf(*progress, "Increase\n\rMax Level")->Press();
  EXPECT_EQ(Unlocked(), 17);
  // Reads the stored preference as well as the profile's answer, so a limit applied only on
  // reading would not pass.
  EXPECT_EQ(engine::Preferences::GetInt("TellingTimeLevel"), 17);
  // The next start finds its level: the last played one is the last lesson at most.
  Request(false);
  platform.RunFrames(1);
  Select(Unlocked());
  EXPECT_EQ(Running(), 17);
  EXPECT_EQ(LastPlayed(), 17);
}

// The HUD asks every frame whether a lesson awaits an answer: through every switch of level,
// to free play and back and to a fresh level in the place of the last, the answer is the one
// the running level itself gives.
TEST_F(TellingTimeActivityTest, TheLessonReaderFollowsEveryLevelInTurn) {
  TellingTimeActivity* activity = Request(true);
  ASSERT_NE(activity, nullptr);
  // Works the answer out afresh from the current level each time, keeping nothing between frames,
  // so a reader that holds on to a replaced level would disagree with it. Free play is a
  // TellingTimeLevel too and has to be ruled out by its own type.
  auto expected = [activity] {
    auto* level = dynamic_cast<TellingTimeLevel*>(activity->GetCurrentLevel());
    return level && !dynamic_cast<FreeStyleLevel*>(level) && level->HasDoneTutorial() &&
           !level->IsBeteweenTasks();
  };
  int awaited = 0, notAwaited = 0;
  // The order covers lesson to free play, free play to lesson, and 2 after 2, where the number
  // stays the same but the level object is new.
  for (int number : {1, 0, 2, 2, 0, 3}) {
    Select(number);
    for (int frame = 0; frame < 60; ++frame) {
      platform.RunFrames(1);
      // Frames 0 to 19 run before this skip and the rest after it, so both sides of the tutorial
      // are compared for each selection.
      if (frame == 20)  // free play's tutorial too: free play never awaits an answer
        if (TellingTimeLevel* level = TellingTimeActivity::currentLevel()) level->SetTutorialSkip();
      const bool got = ActivityReaders::LessonAwaitsAnswer(activity);
      EXPECT_EQ(got, expected()) << "level " << number << " frame " << frame;
      ++(got ? awaited : notAwaited);
    }
  }
  // Both answers must have come up over the 360 frames; otherwise a reader that gives one fixed
  // answer could have passed.
  EXPECT_GT(awaited, 0);
  EXPECT_GT(notAwaited, 0);
}
