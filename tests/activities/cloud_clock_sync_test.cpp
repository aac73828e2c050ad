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

TEST_F(CloudClockSyncTest, TheSameTimeAgainStillPlacesTheCloudAndFollowsItsSettings) {
  engine::GameObject* go = engine::CreateGameObject("Cloud");
  go->transform()->SetPosition({0, 5, 3});
  auto* cloud = go->AddComponent<CloudClockSync>();
  platform.RunFrames(1);
  const float noon = 12 * 3600.f;
  EventManager::ClockEvents().UpdateTime(noon);
  go->transform()->SetPosition({50.f, 5, 3});  // moved by someone else
  EventManager::ClockEvents().UpdateTime(noon);
  EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-2f);
  struct Change {
    const char* label;
    void (*apply)(CloudClockSync&);
    float x;
  };
  const Change changes[] = {
      {"speed", [](CloudClockSync& c) { c.speed = 0.5f; }, -100.f},
      {"edge", [](CloudClockSync& c) { c.edge = 100.f; }, 0.f},
      {"path", [](CloudClockSync& c) { c.pathLenght = 200.f; }, -50.f},
      {"start", [](CloudClockSync& c) { c.initialPos = 50.f; }, 0.f},
  };
  for (const Change& c : changes) {
    c.apply(*cloud);
    EventManager::ClockEvents().UpdateTime(noon);
    EXPECT_NEAR(go->transform()->position().x, c.x, 1e-2f) << c.label;
  }
}

TEST_F(CloudClockSyncTest, TheSameTimeAgainKeepsTheCloudOnItsPathWhenItsParentMoves) {
  engine::GameObject* sky = engine::CreateGameObject("Sky");
  engine::GameObject* go = engine::CreateGameObject("Cloud", sky->transform());
  go->transform()->SetPosition({0, 5, 3});
  go->AddComponent<CloudClockSync>();
  platform.RunFrames(1);
  const float noon = 12 * 3600.f;
  EventManager::ClockEvents().UpdateTime(noon);
  EventManager::ClockEvents().UpdateTime(noon);
  sky->transform()->SetPosition({30.f, 1.f, 0.f});  // carries the cloud off its path
  EXPECT_NEAR(go->transform()->position().x, 30.f, 1e-2f);
  EventManager::ClockEvents().UpdateTime(noon);
  EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-2f);
  EXPECT_NEAR(go->transform()->position().y, 6.f, 1e-2f);  // only x follows the path
  sky->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
  EventManager::ClockEvents().UpdateTime(noon);
  EXPECT_NEAR(go->transform()->position().x, 0.f, 1e-2f);
}
