#include "activities/clock_position_behaviour.h"

#include <gtest/gtest.h>

#include <vector>

#include "activities/clock_hand_control.h"
#include "clock_test_support.h"
#include "engine/headless.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

// Scripted finger on the minute hand: every step holds the finger at a dial angle for a number
// of frames.
struct Finger {
  engine::HeadlessPlatform& platform;
  const ClockRig& rig;
  uint64_t frame = 0;

  void Press(float angle) {
    frame = platform.nextFrame();
    platform.input().Press(frame, rig.ScreenAt(angle, ClockRig::kMinuteGrab));
    platform.RunFrames(1);
  }
  void Hold(float angle, int frames) {
    for (int i = 0; i < frames; ++i) {
      platform.input().MoveTo(++frame, rig.ScreenAt(angle, ClockRig::kMinuteGrab));
      platform.RunFrames(1);
    }
  }
  void Release() {
    platform.input().Release(++frame);
    platform.RunFrames(1);
  }
};

class ClockPositionBehaviourTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    rig = BuildClockRig(false);
    platform.RunFrames(2);  // the clock's first animation ends, the selectors start
    rig.minuteHand->DragEnable(true);
    rig.minuteSelector->AddOnPositionSelectedCallback(
        [this](ClockHandControl* hand) { reports.push_back(hand->NearestClockNumber()); });
  }

  ClockRig rig;
  std::vector<int> reports;
};

}  // namespace

TEST_F(ClockPositionBehaviourTest, RestingOnOneNumberReportsOnceAfterTheHoldTime) {
  Finger finger{platform, rig};
  finger.Press(0.f);
  finger.Hold(30.f, 1);  // the frame the number changes does not count
  EXPECT_EQ(rig.minuteSelector->holdPosition, 5);
  finger.Hold(30.f, 44);
  EXPECT_TRUE(reports.empty());
  finger.Hold(30.f, 2);
  EXPECT_EQ(reports, (std::vector<int>{5}));
  EXPECT_EQ(rig.minuteSelector->pointedPosition, 5);
  finger.Hold(30.f, 90);  // staying on it reports nothing more
  EXPECT_EQ(reports, (std::vector<int>{5}));
}

TEST_F(ClockPositionBehaviourTest, MovingToAnotherNumberAndBackStartsTheDwellAgain) {
  Finger finger{platform, rig};
  finger.Press(0.f);
  finger.Hold(30.f, 30);
  finger.Hold(36.f, 30);  // minute 6
  EXPECT_TRUE(reports.empty());
  finger.Hold(30.f, 40);
  EXPECT_TRUE(reports.empty());
  finger.Hold(30.f, 10);
  EXPECT_EQ(reports, (std::vector<int>{5}));
}

TEST_F(ClockPositionBehaviourTest, EveryReleaseReportsAndCountsAsReported) {
  Finger finger{platform, rig};
  finger.Press(0.f);
  finger.Hold(30.f, 50);
  ASSERT_EQ(reports, (std::vector<int>{5}));
  finger.Release();  // on the number just reported: reported again
  EXPECT_EQ(reports, (std::vector<int>{5, 5}));

  // Touching again and resting on the same number reports nothing until the hand moves on.
  finger.Press(30.f);
  finger.Hold(30.f, 90);
  EXPECT_EQ(reports, (std::vector<int>{5, 5}));
  finger.Hold(60.f, 50);
  EXPECT_EQ(reports, (std::vector<int>{5, 5, 10}));
  finger.Release();
  EXPECT_EQ(reports, (std::vector<int>{5, 5, 10, 10}));
}

TEST_F(ClockPositionBehaviourTest, ATapTurnsTheHandAndReportsASelection) {
  Finger finger{platform, rig};
  finger.Press(0.f);
  finger.Release();  // no move farther than the drag distance: a tap, which also releases
  EXPECT_EQ(reports, (std::vector<int>{0}));
  EXPECT_FLOAT_EQ(rig.minuteSelector->holdTime, 0.f);
}

TEST_F(ClockPositionBehaviourTest, TheDwellFollowsScaledTime) {
  engine::Time::SetTimeScale(0.5f);
  Finger finger{platform, rig};
  finger.Press(0.f);
  finger.Hold(30.f, 60);
  EXPECT_TRUE(reports.empty());
  finger.Hold(30.f, 32);
  EXPECT_EQ(reports, (std::vector<int>{5}));
}
