// Telling-time levels played headless in the room: the activity starts the level, Play on the
// start screen asks for the tutorial, and the tasks are answered by dragging the hands with
// scripted touches until the level completes. With no tutorial for the level its end comes
// inside the request, so the first task starts before Play returns; with one, when it has
// played.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/clock_util.h"
#include "activities/free_hands_level.h"
#include "activities/free_style_level.h"
#include "activities/full_rotation_helper.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "activities/tutorial_timeline_controller.h"
#include "activities/ultimate_level.h"
#include "clock_test_support.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "engine/headless.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"
#include "ui/object_to_point_to.h"

namespace {

struct Completed {
  int coins = -1;
  int stars = -1;
  int levelNumber = -1;
};

// The room as the scene builds it, with a tutorial player that holds no tutorial at all and
// one level template. The activity waits for the end of a scene change, so nothing starts on
// its own.
struct RoomWithoutTutorials : test_support::HeadlessGame {
  explicit RoomWithoutTutorials(LevelTemplate level) : HeadlessGame({.seed = 42}) {
    GameStatus::GetInstance().SetInSceneTransition(true);
    ActivityManager::Instance();
    engine::CreateGameObject("Tutorials")->AddComponent<TutorialTimelineController>();
    engine::GameObject* room = engine::CreateGameObject("TellingTime");
    room->AddComponent<ActivityTypeField>("TellingTime");
    activity = room->AddComponent<TellingTimeActivity>();
    rig = BuildClockRig(true, room->transform());
    activity->clockControl = engine::Ref<ClockControl>(rig.clock);
    activity->hourHandDragIndicator = engine::Ref<ObjectToPointTo>(
        engine::CreateGameObject("HourMarker", room->transform())->AddComponent<ObjectToPointTo>());
    activity->minHandDragIndicator =
        engine::Ref<ObjectToPointTo>(engine::CreateGameObject("MinuteMarker", room->transform())
                                         ->AddComponent<ObjectToPointTo>());
    activity->GetLevelsList().push_back(std::move(level));
    platform.RunFrames(1);
    GameStatus::GetInstance().SetInSceneTransition(false);
  }
  // Loads the level, lets its clock set-up run, then presses Play.
  TellingTimeLevel* LoadAndPlay(int number) {
    activity->LoadLevel(number);
    TellingTimeLevel* level = TellingTimeActivity::currentLevel();
    if (!level) return nullptr;
    platform.RunSeconds(1.2f);
    level->OnReadyForTutorial();
    return level;
  }

  TellingTimeActivity* activity = nullptr;
  ClockRig rig;
};

TellingTimeSublevel Generated(int count) {
  TellingTimeSublevel sub;
  sub.subLevelNumber = 1;
  sub.numTasksToGenerate = count;
  return sub;
}

template <class L>
LevelTemplate KindTemplate(std::function<void(L&)> extra = {}) {
  return MakeLevelTemplate<L>("Level", 1, [extra](L& l) {
    l.initTime = {12, 0};
    l.finalTime = {12, 0};
    l.sublevels.push_back(Generated(3));
    if (extra) extra(l);
  });
}

// A reading style of the mastery level, never played itself.
void AddStyle(UltimateLevel& master, UltimateLevel::UltimateType type) {
  engine::GameObject* go = engine::CreateGameObject("Style", master.transform());
  go->SetActive(false);
  auto* child = go->AddComponent<UltimateLevel>();
  child->ultimateType = type;
  child->useToPast = type == UltimateLevel::UltimateType::ToPast;
  child->useAMPM = type == UltimateLevel::UltimateType::AMPM;
  master.ultimateLevels.emplace_back(child);
}

}  // namespace

TEST(TellingTimeFlow, EveryKindIsPlayableWithoutATutorial) {
  using Style = UltimateLevel::UltimateType;
  struct Case {
    const char* kind;
    std::function<LevelTemplate()> make;
    bool hourDraggable;
    bool minuteDraggable;
  };
  const std::vector<Case> cases = {
      {"HoursLevel", [] { return KindTemplate<HoursLevel>(); }, true, false},
      {"MinutesLevel", [] { return KindTemplate<MinutesLevel>(); }, false, true},
      {"HoursAndMinutesLevel", [] { return KindTemplate<HoursAndMinutesLevel>(); }, true, false},
      {"FreeHandsLevel", [] { return KindTemplate<FreeHandsLevel>(); }, true, true},
      {"UltimateLevel",
       [] {
         return KindTemplate<UltimateLevel>([](UltimateLevel& l) {
           l.tutorialInstructionType = Style::ToPast;
           AddStyle(l, Style::ToPast);
           AddStyle(l, Style::AMPM);
         });
       },
       true, true},
      {"FreeStyleLevel", [] { return KindTemplate<FreeStyleLevel>(); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RoomWithoutTutorials room(c.make());
    TellingTimeLevel* level = room.LoadAndPlay(1);
    ASSERT_NE(level, nullptr);
    // No tutorial: its end is announced inside the request and the first task is running
    // before Play returns, with the kind's hands free to move.
    EXPECT_TRUE(room.log->Contains("Tutorial not found to TellingTime level 1"));
    EXPECT_FALSE(TutorialTimelineController::IsPlayingTutorial());
    ASSERT_NE(level->CurrentTask(), nullptr);
    EXPECT_TRUE(level->HasDoneTutorial());
    EXPECT_EQ(room.rig.hourHand->IsDraggable(), c.hourDraggable);
    EXPECT_EQ(room.rig.minuteHand->IsDraggable(), c.minuteDraggable);
    room.platform.RunFrames(5);
    EXPECT_EQ(room.rig.hourHand->IsDraggable(), c.hourDraggable);
    EXPECT_EQ(room.rig.minuteHand->IsDraggable(), c.minuteDraggable);
    if (std::string(c.kind) == "UltimateLevel") {
      // The tasks were restyled before the first one started.
      const auto* style = dynamic_cast<const UltimateLevel*>(level->CurrentTask()->level());
      ASSERT_NE(style, nullptr);
      EXPECT_EQ(style->ultimateType, Style::ToPast);
      EXPECT_TRUE(room.log->Contains("Ultimate Task Style: ToPast"));
    }
  }
}

TEST(TellingTimeFlow, AnHoursLevelWithoutATutorialPlayedToTheEnd) {
  RoomWithoutTutorials room(KindTemplate<HoursLevel>());
  engine::HeadlessPlatform& platform = room.platform;
  ClockRig& rig = room.rig;
  std::vector<int> taskHours;
  int tasksCompleted = 0;
  Completed completed;
  ActivityEvents& hub = EventManager::ActivityEvents();
  hub.NextTaskEvent.Add([&](const std::string&, Task* task) {
    if (auto* t = dynamic_cast<TellingTimeTask*>(task)) taskHours.push_back(t->Hours);
  });
  hub.TaskCompletedEvent.Add([&](const std::string&, Task*, int) { ++tasksCompleted; });
  hub.LevelCompletedEvent.Add([&](const std::string&, Level* level, int coins, int stars) {
    completed = {coins, stars, level ? level->levelNumber : -1};
  });

  auto* level = dynamic_cast<HoursLevel*>(room.LoadAndPlay(1));
  ASSERT_NE(level, nullptr);
  engine::Ref<HoursLevel> levelRef(level);
  ASSERT_EQ(taskHours.size(), 1u);  // the first task started inside Play

  for (int task = 0; task < 3; ++task) {
    ASSERT_TRUE(levelRef) << "task " << task;
    ASSERT_NE(level->CurrentTask(), nullptr) << "task " << task;
    const int target = level->CurrentTask()->Hours;
    ASSERT_TRUE(rig.hourHand->IsDraggable()) << "task " << task;
    // Turn the hour hand to the target and let go on it.
    const uint64_t end = rig.DragHand(platform, rig.hourHand, target * 30.f, 8);
    platform.RunUntil([&] { return engine::Time::frameCount() >= end; }, 30);
    ASSERT_TRUE(platform.RunUntil([&] { return tasksCompleted == task + 1; }, 90))
        << "task " << task << " hour " << target;
    if (task < 2) {
      ASSERT_TRUE(platform.RunUntil([&] { return taskHours.size() == size_t(task) + 2; }, 150));
    }
  }
  ASSERT_TRUE(platform.RunUntil([&] { return completed.levelNumber == 1; }, 150));
  EXPECT_EQ(completed.stars, 3);
  EXPECT_EQ(tasksCompleted, 3);
}

TEST(TellingTimeFlow, ARestartWithoutATutorialLeavesTheLevelPlayable) {
  RoomWithoutTutorials room(KindTemplate<HoursLevel>());
  auto* level = dynamic_cast<HoursLevel*>(room.LoadAndPlay(1));
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->CurrentTask(), nullptr);
  // The helping hand of the first task would swallow the answers while it moves.
  FullRotationHelper::Instance()->Stop();
  // Six wrong hours in the first sublevel start the level over.
  const int wrongHour = level->CurrentTask()->Hours % 12 + 1;
  for (int i = 0; i < TellingTimeLevel::MAX_WRONG_ANSWERS; ++i) {
    room.rig.clock->SetTime24(wrongHour, 0);
    level->OnPositionSelected(room.rig.hourHand);
    room.platform.RunSeconds(0.35f);
  }
  EXPECT_EQ(level->totalWrongAnswers, TellingTimeLevel::MAX_WRONG_ANSWERS);
  ASSERT_TRUE(room.platform.RunUntil([&] { return !level->restarting; }, 150));
  // The repeated request finds no tutorial either: the first task of the new list runs at once.
  EXPECT_EQ(room.log->Count("Tutorial not found to TellingTime level 1"), 2);
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->WrongAnswers(), 0);
  EXPECT_EQ(level->NumTasksRemaining(), 2);
  EXPECT_TRUE(room.rig.hourHand->IsDraggable());
  EXPECT_FALSE(room.rig.minuteHand->IsDraggable());
}

TEST(TellingTimeFlow, ASixthWrongMinuteKeepsTheHandsStillWhileTheTaskDrops) {
  RoomWithoutTutorials room(
      MakeLevelTemplate<HoursAndMinutesLevel>("Level", 1, [](HoursAndMinutesLevel& l) {
        TellingTimeSublevel hard = Generated(0);
        hard.subLevelNumber = 2;
        TellingTimeTask task;
        task.Hours = 7;
        task.Minutes = 20;
        hard.prePopTasks.push_back(task);
        l.sublevels.push_back(hard);
        l.sublevels.push_back(Generated(1));
      }));
  auto* level = dynamic_cast<HoursAndMinutesLevel*>(room.LoadAndPlay(1));
  ASSERT_NE(level, nullptr);
  ClockRig& rig = room.rig;
  rig.clock->SetTime24(7, 0);
  level->OnPositionSelected(rig.hourHand);
  room.platform.RunSeconds(1.05f);
  ASSERT_FALSE(level->ChangingHours());
  FullRotationHelper::Instance()->Stop();  // the first task's helping hand
  // Five wrong minutes with the hour still right stay in the minute step.
  for (int i = 0; i < 5; ++i) {
    rig.clock->SetTime24(7, 40);
    level->OnPositionSelected(rig.minuteHand);
  }
  ASSERT_EQ(level->WrongAnswers(), 5);
  ASSERT_FALSE(level->ChangingHours());
  // The sixth carries the hour away as well: the task drops to the easier sublevel, and no
  // hand moves until it is played again.
  rig.clock->SetTime24(8, 40);
  level->OnPositionSelected(rig.minuteHand);
  EXPECT_EQ(level->totalWrongAnswers, TellingTimeLevel::MAX_WRONG_ANSWERS);
  EXPECT_FALSE(rig.hourHand->IsDraggable());
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  room.platform.RunFrames(2);
  // The same task again, from its hour step, with the hour hand free.
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 7);
  EXPECT_EQ(level->CurrentTask()->sublevel()->subLevelNumber, 1);
  EXPECT_TRUE(level->ChangingHours());
  EXPECT_TRUE(rig.hourHand->IsDraggable());
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
}

TEST(TellingTimeFlow, AnHoursLevelPlayedByDraggingTheHourHand) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;

  // The room: the registry, the tutorial player, the activity and its clock. The level's
  // tutorial is an empty timeline: it ends on the next frame.
  GameStatus::GetInstance().SetInSceneTransition(true);
  ActivityManager::Instance();
  TutorialItem tutorial;
  tutorial.ActvitiyName = "TellingTime";
  tutorial.LevelNumber = 1;
  engine::CreateGameObject("Tutorials")
      ->AddComponent<TutorialTimelineController>()
      ->tutorials.push_back(tutorial);
  engine::GameObject* room = engine::CreateGameObject("TellingTime");
  room->AddComponent<ActivityTypeField>("TellingTime");
  auto* activity = room->AddComponent<TellingTimeActivity>();
  ClockRig rig = BuildClockRig(true, room->transform());
  activity->clockControl = engine::Ref<ClockControl>(rig.clock);
  activity->hourHandDragIndicator = engine::Ref<ObjectToPointTo>(
      engine::CreateGameObject("HourMarker", room->transform())->AddComponent<ObjectToPointTo>());
  activity->minHandDragIndicator = engine::Ref<ObjectToPointTo>(
      engine::CreateGameObject("MinuteMarker", room->transform())->AddComponent<ObjectToPointTo>());
  activity->GetLevelsList().push_back(
      MakeLevelTemplate<HoursLevel>("HoursLevel", 1, [](HoursLevel& l) {
        l.initTime = {12, 0};
        l.finalTime = {12, 0};
        TellingTimeSublevel sub;
        sub.subLevelNumber = 1;
        sub.numTasksToGenerate = 3;
        l.sublevels.push_back(sub);
      }));
  platform.RunFrames(1);
  GameStatus::GetInstance().SetInSceneTransition(false);

  std::vector<int> taskHours;
  int tasksCompleted = 0;
  Completed completed;
  ActivityEvents& hub = EventManager::ActivityEvents();
  hub.NextTaskEvent.Add([&](const std::string&, Task* task) {
    if (auto* t = dynamic_cast<TellingTimeTask*>(task)) taskHours.push_back(t->Hours);
  });
  hub.TaskCompletedEvent.Add([&](const std::string&, Task*, int) { ++tasksCompleted; });
  hub.LevelCompletedEvent.Add([&](const std::string&, Level* level, int coins, int stars) {
    completed = {coins, stars, level ? level->levelNumber : -1};
  });

  activity->LoadLevel(1);
  auto* level = dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel());
  ASSERT_NE(level, nullptr);
  engine::Ref<HoursLevel> levelRef(level);
  EXPECT_EQ(level->NumTasksRemaining(), 3);

  // Start-up of the level, then Play on the start screen; the tutorial's end starts the first
  // task.
  platform.RunSeconds(1.2f);
  EXPECT_NEAR(rig.clock->indicatorsParent->transform()->eulerAngles().z, 345.f, 1e-3f);
  level->OnReadyForTutorial();
  EXPECT_TRUE(taskHours.empty());
  platform.RunFrames(1);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EndTutorial TellingTime for level: 1</color>"));
  ASSERT_EQ(taskHours.size(), 1u);
  EXPECT_TRUE(rig.hourHand->IsDraggable());
  EXPECT_FALSE(rig.minuteHand->IsDraggable());

  for (int task = 0; task < 3; ++task) {
    ASSERT_TRUE(levelRef) << "task " << task;
    ASSERT_NE(level->CurrentTask(), nullptr) << "task " << task;
    const int target = level->CurrentTask()->Hours;
    EXPECT_EQ(target, taskHours.back());
    EXPECT_TRUE(rig.hourHand->IsDraggable());
    const bool dwell = task == 0;
    // Turn the hour hand to the target, the short way round.
    const uint64_t end = rig.DragHand(platform, rig.hourHand, target * 30.f, 8, 0.f, !dwell);
    platform.RunUntil([&] { return engine::Time::frameCount() >= end; }, 30);
    EXPECT_EQ(rig.hourHand->NearestClockNumber(), target % 12) << "task " << task;
    // Resting 1.5 s on the number (or the release) selects it; the burst follows 0.3 s later.
    ASSERT_TRUE(platform.RunUntil([&] { return tasksCompleted == task + 1; }, 90))
        << "task " << task << " hour " << target;
    if (dwell) {
      platform.input().Release(platform.nextFrame());
      platform.RunFrames(1);
    }
    EXPECT_FALSE(rig.hourHand->IsDraggable());  // nothing moves between tasks
    // The clock snapped to the full hour.
    platform.RunSeconds(0.4f);
    EXPECT_EQ(ClockUtil::SecondsToClockMinutes(rig.clock->clockTime), 0);
    EXPECT_EQ(ClockUtil::SecondsToClockHours(rig.clock->clockTime, false),
              target % 12 == 0 ? 12 : target % 12);
    if (task < 2) {
      // The guide is idle at once: the next task 1 s + 2.5 s after the right answer.
      ASSERT_TRUE(platform.RunUntil([&] { return taskHours.size() == size_t(task) + 2; }, 150));
    }
  }

  // The last right answer completes the level 2.5 s after the guide is idle.
  ASSERT_TRUE(platform.RunUntil([&] { return completed.levelNumber == 1; }, 150));
  EXPECT_EQ(completed.coins, 50);
  EXPECT_EQ(completed.stars, 3);
  EXPECT_EQ(tasksCompleted, 3);
  platform.RunFrames(1);
  EXPECT_FALSE(levelRef);
  EXPECT_EQ(PlayerStatus::GetInstance().GetPreviousPlayedLevel("TellingTime"), 2);
  EXPECT_EQ(rig.clock->OnTouchEvent.Count(), 0);  // the level took its callbacks with it
}
