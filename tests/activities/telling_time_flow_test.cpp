// A whole hours level played headless: the activity starts the level, the tutorial request finds
// no tutorial, and every task is answered by dragging the hour hand with scripted touches, the
// first by resting on the number, the others by letting go on it, until the level completes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/clock_util.h"
#include "activities/hours_level.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "activities/tutorial_timeline_controller.h"
#include "clock_test_support.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/world.h"
#include "ui/object_to_point_to.h"

namespace {

struct Completed {
  int coins = -1;
  int stars = -1;
  int levelNumber = -1;
};

}  // namespace

TEST(TellingTimeFlow, AnHoursLevelPlayedByDraggingTheHourHand) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  engine::ScopedLogCapture log;
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::Random::Seed(42);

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
