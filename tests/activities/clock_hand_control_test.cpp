#include "activities/clock_hand_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "activities/drag_rotate.h"
#include "activities/grow_and_shrink.h"
#include "clock_test_support.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {

// A bare hand: its drag input and the hand, nothing around it.
ClockHandControl* MakeHand(TimePeriod kind) {
  engine::GameObject* go = engine::CreateGameObject("Hand");
  go->AddComponent<engine::BoxCollider>();
  go->AddComponent<DragRotate>();
  auto* hand = go->AddComponent<ClockHandControl>();
  hand->HandType = kind;
  return hand;
}

}  // namespace

TEST(ClockHandControl, SecondsFollowTheAngleByKind) {
  engine::World world;
  ClockHandControl* hour = MakeHand(TimePeriod::Hours);
  ClockHandControl* minute = MakeHand(TimePeriod::Minutes);
  ClockHandControl* second = MakeHand(TimePeriod::Seconds);
  EXPECT_FLOAT_EQ(hour->SecondsInFullRotation(), 43200.f);
  EXPECT_FLOAT_EQ(minute->SecondsInFullRotation(), 3600.f);
  EXPECT_FLOAT_EQ(second->SecondsInFullRotation(), 60.f);

  hour->SetAngle(90.f);
  EXPECT_NEAR(hour->Seconds(), 10800.f, 0.05f);
  hour->SetSeconds(50400.f);  // 14:00 is two o'clock on the dial
  EXPECT_NEAR(hour->Angle(), 60.f, 1e-3f);
  minute->SetSeconds(-300.f);
  EXPECT_NEAR(minute->Angle(), 330.f, 1e-3f);
  second->SetSeconds(15.f);
  EXPECT_NEAR(second->Angle(), 90.f, 1e-3f);
  EXPECT_FLOAT_EQ(minute->AngleToSeconds(180.f), 1800.f);

  // A kind outside the three reads as nothing and cannot be set.
  ClockHandControl* odd = MakeHand(static_cast<TimePeriod>(7));
  odd->SetAngle(45.f);
  odd->SetSeconds(1000.f);
  EXPECT_NEAR(odd->Angle(), 45.f, 1e-3f);
  EXPECT_FLOAT_EQ(odd->Seconds(), 0.f);
  EXPECT_EQ(odd->NearestClockNumber(), 0);
}

TEST(ClockHandControl, WritingTheAngleRemembersTheOldOneAndTurnsTheGhost) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  engine::GameObject* ghost = engine::CreateGameObject("Ghost");
  hand->ghostHand = engine::Ref<engine::GameObject>(ghost);
  hand->SetAngle(30.f);
  hand->SetAngle(-0.2f);
  EXPECT_NEAR(hand->oldAngle(), 30.f, 1e-3f);
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);
  EXPECT_NEAR(ghost->transform()->eulerAngles().z, 359.8f, 1e-3f);
}

TEST(ClockHandControl, CrossedTwelveComparesWithTheRememberedAngle) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  struct Case {
    float from, to;
    int crossed;
  };
  const Case cases[] = {{350, 10, 1}, {10, 350, -1}, {100, 200, 0}, {80, 280, -1},
                        {271, 89, 1}, {270, 10, 0},  {89, 271, -1}, {90, 300, 0}};
  for (const Case& c : cases) {
    hand->SetAngle(c.from);
    hand->SetAngle(c.to);
    EXPECT_EQ(hand->CrossedTwelve(), c.crossed) << c.from << " -> " << c.to;
  }
  hand->RefreshAngle();
  EXPECT_EQ(hand->CrossedTwelve(), 0);
}

TEST(ClockHandControl, NearestClockNumberRoundsHalfAwayAndWraps) {
  engine::World world;
  ClockHandControl* minute = MakeHand(TimePeriod::Minutes);
  ClockHandControl* hour = MakeHand(TimePeriod::Hours);
  ClockHandControl* second = MakeHand(TimePeriod::Seconds);
  struct Case {
    ClockHandControl* hand;
    float angle;
    int number;
    float numberAngle;
  };
  const Case cases[] = {
      {minute, 177.f, 30, 180.f}, {minute, 357.f, 0, 0.f}, {minute, 2.9f, 0, 0.f},
      {minute, 3.1f, 1, 6.f},     {hour, 345.f, 0, 0.f},   {hour, 44.f, 1, 30.f},
      {hour, 46.f, 2, 60.f},      {hour, 100.f, 3, 90.f},  {second, 357.5f, 0, 0.f},
      {second, 90.f, 15, 90.f},
  };
  for (const Case& c : cases) {
    c.hand->SetAngle(c.angle);
    EXPECT_EQ(c.hand->NearestClockNumber(), c.number) << c.angle;
    EXPECT_FLOAT_EQ(c.hand->NearestClockNumberToAngle(), c.numberAngle) << c.angle;
  }
}

TEST(ClockHandControl, ZeroLockPinsTheHandJustShortOfTwelve) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  hand->doZeroLock = true;
  std::vector<int> crossings;
  hand->AddMoveCallback([&](ClockHandControl* h) { crossings.push_back(h->CrossedTwelve()); });

  hand->SetAngle(355.f);
  hand->RefreshAngle();
  hand->SetAngle(5.f);  // as the finger turns it
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);
  EXPECT_NEAR(hand->Seconds(), 3598.f, 0.05f);
  // The finger stays just past twelve: the hand stays pinned.
  hand->SetAngle(8.f);
  hand->oldAngle();
  hand->SetOldAngle(359.8f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);

  hand->SetAngle(5.f);
  hand->RefreshAngle();
  hand->SetAngle(355.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 0.2f, 1e-3f);
  EXPECT_EQ(crossings, (std::vector<int>{0, 0, 0}));

  // A long jump that lands outside those thirds is not pinned.
  hand->SetAngle(200.f);
  hand->RefreshAngle();
  hand->SetAngle(10.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 10.f, 1e-3f);

  // Without the lock the crossing reaches the listeners.
  hand->doZeroLock = false;
  crossings.clear();
  hand->SetAngle(355.f);
  hand->RefreshAngle();
  hand->SetAngle(5.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 5.f, 1e-3f);
  EXPECT_EQ(crossings, (std::vector<int>{1}));
  EXPECT_NEAR(hand->oldAngle(), 5.f, 1e-3f);
}

TEST(ClockHandControl, DragEnableSwitchesDragInputColliderRouterAndTab) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  ClockHandControl* hand = rig.minuteHand;
  engine::GameObject* tab = engine::CreateGameObject("Tab", hand->transform());
  hand->dragTab = engine::Ref<engine::GameObject>(tab);

  // A fresh clock switches dragging off.
  EXPECT_FALSE(hand->IsDraggable());
  EXPECT_FALSE(hand->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(rig.router->CheckHasListeners(hand->gameObject()));

  hand->DragEnable(true);
  EXPECT_TRUE(hand->IsDraggable());
  EXPECT_TRUE(hand->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(rig.router->CheckHasListeners(hand->gameObject()));
  EXPECT_NEAR(tab->transform()->localScale().x, GrowAndShrink::MIN_RATIO, 1e-6f);
  platform.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(tab->transform()->localScale().x, 1.75f);
  EXPECT_EQ(tab->GetComponent<GrowAndShrink>(), nullptr);

  // The same state again changes nothing (no new tab animation).
  hand->DragEnable(true);
  EXPECT_EQ(tab->GetComponent<GrowAndShrink>(), nullptr);

  hand->DragEnable(false);
  EXPECT_FALSE(hand->IsDraggable());
  EXPECT_FALSE(rig.router->CheckHasListeners(hand->gameObject()));
  platform.RunSeconds(0.6f);
  EXPECT_NEAR(tab->transform()->localScale().x, 1.75f * GrowAndShrink::MIN_RATIO, 1e-6f);
}

TEST(ClockHandControl, ParticlesAndFade) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  ASSERT_NE(sparks, nullptr);
  rig.hourHand->ParticlesEnable(true);
  EXPECT_TRUE(sparks->isPlaying());
  rig.hourHand->ParticlesEnable(false);
  EXPECT_TRUE(sparks->isStopped());

  auto* mesh = rig.hourHand->GetComponent<engine::MeshRenderer>();
  rig.hourHand->Faded(true);
  EXPECT_NEAR(mesh->material()->color().a, 100.f / 255.f, 1e-6f);
  rig.hourHand->Faded(false);
  EXPECT_FLOAT_EQ(mesh->material()->color().a, 1.f);

  // A hand without particles simply skips them.
  ClockHandControl* bare = MakeHand(TimePeriod::Hours);
  bare->ParticlesEnable(true);
}

TEST(ClockHandControl, ScriptedTouchesTurnTheHandAndReachItsListeners) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  platform.RunFrames(2);
  ClockHandControl* hand = rig.minuteHand;
  hand->DragEnable(true);
  std::vector<std::string> seen;
  hand->AddTouchCallback([&](ClockHandControl*) { seen.push_back("touch"); });
  hand->AddMoveCallback([&](ClockHandControl*) { seen.push_back("move"); });
  hand->AddReleaseCallback([&](ClockHandControl*) { seen.push_back("release"); });

  // The minute hand rests at twelve; drag it round to three o'clock.
  const uint64_t end = rig.DragHand(platform, hand, 90.f, 6);
  platform.RunUntil([&] { return engine::Time::frameCount() >= end; }, 20);
  EXPECT_NEAR(hand->Angle(), 90.f, 0.01f);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "touch");
  EXPECT_EQ(seen.back(), "release");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "move"), 6);
}
