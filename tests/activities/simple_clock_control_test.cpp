/*
 * Builds a wall clock with a single minute hand from a template, places it in a headless world and
 * steps simulated frames, checking that SimpleClockControl starts from the system time and then
 * moves the hand by itself.
 */
#include "activities/simple_clock_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "activities/clock_hand_control.h"
#include "activities/drag_rotate.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/physics.h"
#include "engine/world.h"

TEST(SimpleClockControl, RunsByItselfFromThePresentTime) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockHandControl* minute = nullptr;
  SimpleClockControl* simple = nullptr;
  engine::Template t{"WallClock", [&](engine::GameObject& root) {
                       engine::GameObject* hand =
                           engine::CreateGameObject("Minute", root.transform());
                       hand->AddComponent<engine::BoxCollider>();
                       hand->AddComponent<DragRotate>();
                       minute = hand->AddComponent<ClockHandControl>();
                       minute->HandType = TimePeriod::Minutes;
                       simple = root.AddComponent<SimpleClockControl>();
                     }};
  using namespace std::chrono;
  const double before = duration<double>(system_clock::now().time_since_epoch()).count();
  engine::World::Get().Instantiate(t, nullptr, true);
  // The system time was read before the clock was made, so clockTime cannot be lower; five seconds
  // leave room for a slow run.
  EXPECT_GE(simple->clockTime, before);
  EXPECT_LT(simple->clockTime, before + 5.0);
  EXPECT_FALSE(minute->IsDraggable());
  ASSERT_EQ(simple->hands.size(), 1u);

  simple->clockTime = 86400.0 * 20000 + 600.0;  // ten past midnight, UTC
  platform.RunFrames(30);
  EXPECT_NEAR(simple->clockTime, 86400.0 * 20000 + 601.0, 1e-3);
  // Thirty frames add one second, so the hand stands at 601 s of the hour: 601 / 3600 * 360 = 60.1
  // degrees.
  EXPECT_NEAR(minute->Angle(), 60.1f, 0.01f);
}
