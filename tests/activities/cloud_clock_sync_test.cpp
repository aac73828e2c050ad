#include "activities/cloud_clock_sync.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {
class CloudClockSyncTest : public test_support::HeadlessGameTest {};
}  // namespace

TEST_F(CloudClockSyncTest, TheCloudCrossesTheSkyOncePerDayAndWrapsAtMidnight) {
  engine::GameObject* go = engine::CreateGameObject("Cloud");
  go->transform()->SetPosition({0, 5, 3});
  auto* cloud = go->AddComponent<CloudClockSync>();
  EventManager::ClockEvents().UpdateTime(6 * 3600.f);  // before it starts: it stays put
  EXPECT_EQ(go->transform()->position().x, 0.f);
  platform.RunFrames(1);
  struct Case {
    float time, x;
  };
  const Case cases[] = {{6 * 3600.f, -100.f}, {12 * 3600.f, 0.f},
                        {18 * 3600.f, 100.f}, {86399.f, 199.99537f},
                        {0.f, -200.f},        {86400.f * 3 + 12 * 3600.f, 0.f}};
  for (const Case& c : cases) {
    EventManager::ClockEvents().UpdateTime(c.time);
    EXPECT_NEAR(go->transform()->position().x, c.x, 1e-2f) << c.time;
    EXPECT_EQ(go->transform()->position().y, 5.f);
    EXPECT_EQ(go->transform()->position().z, 3.f);
  }
  cloud->speed = 2.f;  // twice a day
  EventManager::ClockEvents().UpdateTime(6 * 3600.f);
  EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-2f);
  EventManager::ClockEvents().HandTouch(nullptr);
  EXPECT_TRUE(cloud->isUserControlling);
  EventManager::ClockEvents().HandReleased(nullptr);
  EXPECT_FALSE(cloud->isUserControlling);
}
