// The real telling-time room after the real start-up: the first lesson is chosen, its start
// screen and tutorial run, and its first task is answered by dragging the hour hand of the room's
// clock with scripted touches through the theatre's main camera; the coins are paid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/hours_level.h"
#include "activities/telling_time_activity.h"
#include "content/content.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "core/player_status.h"
#include "core/scenes.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

// The screen point over the room's clock at a dial angle (0 at twelve, clockwise) and distance.
engine::Vector2 OnDial(float angle, float radius) {
  const engine::Camera* camera = engine::Camera::main();
  const float a = angle * engine::Mathf::Deg2Rad;
  const engine::Vector3 s =
      camera->WorldToScreenPoint({std::sin(a) * radius, std::cos(a) * radius, 0.f});
  return {s.x, s.y};
}

}  // namespace

TEST(TellingTimeRoom, TheFirstLessonIsPlayedByDraggingTheRoomsHourHand) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  RegisterContent();
  engine::SceneManager::LoadScene(Scenes::Global, engine::LoadSceneMode::Additive);
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; }, 15));
  const int coinsBefore = PlayerStatus::GetInstance().Coins();

  LevelItem first;
  first.levelNumber = 1;
  EventManager::ActivityEvents().LevelSelected(first);
  auto* level = dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel());
  ASSERT_NE(level, nullptr);
  engine::Ref<HoursLevel> levelRef(level);
  EXPECT_EQ(PlayerStatus::GetInstance().GetPreviousPlayedLevel("TellingTime"), 1);

  // Set-up, start screen, the lesson's tutorial; its end starts the first task.
  ASSERT_TRUE(platform.RunUntil([&] { return levelRef && levelRef->CurrentTask(); }, 30 * 14));
  EXPECT_TRUE(
      log->Contains("<color=green>LogEvent: StartTutorial TellingTime for level: 1</color>"));
  EXPECT_TRUE(log->ContainsSubstring("AudioManager: PlaySfx, audio clip [TT_Tutorial_01]"));
  const int target = level->CurrentTask()->Hours;
  EXPECT_EQ(target, 3);  // the first task is the one the tutorial shows
  EXPECT_EQ(level->CurrentTask()->Minutes, 0);

  ClockControl* clock = level->clockControl.get();
  ASSERT_NE(clock, nullptr);
  ClockHandControl* hour = clock->GetHand(TimePeriod::Hours);
  ASSERT_NE(hour, nullptr);
  ASSERT_TRUE(hour->IsDraggable());

  // Grab the hour hand where it points and turn it to three, then let go.
  int completed = 0;
  EventManager::ActivityEvents().TaskCompletedEvent.Add(
      [&](const std::string&, Task*, int) { ++completed; });
  const float from = hour->Angle();
  const float sweep = engine::Mathf::DeltaAngle(from, target * 30.f);
  const uint64_t f = platform.nextFrame();
  constexpr int kFrames = 10;
  platform.input().Press(f, OnDial(from, 1.5f));
  for (int i = 1; i <= kFrames; ++i)
    platform.input().MoveTo(f + i, OnDial(from + sweep * i / kFrames, 1.5f));
  platform.input().Release(f + kFrames + 1);

  ASSERT_TRUE(platform.RunUntil([&] { return completed == 1; }, 60));
  EXPECT_EQ(hour->NearestClockNumber(), target);
  // The streak has just begun: the task's coins, unmultiplied.
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), coinsBefore + level->coinsPerTask);
  for (const engine::LogRecord& r : log->Records())
    EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}
