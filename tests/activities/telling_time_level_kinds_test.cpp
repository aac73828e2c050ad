// The level kinds: how each answers a hand at rest, and the mastery level's reading styles.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "activities/clock_hand_control.h"
#include "activities/free_style_level.h"
#include "activities/full_rotation_helper.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/ultimate_level.h"
#include "telling_time_level_support.h"

namespace {

// The room is complete once its constructor has run, so SetUp() only has to add the listener.
// Hands made here are not the clock's own; tests pass them straight to the level.
class LevelKindsTest : public ::testing::Test, public TellingTimeRoom {
 protected:
  void SetUp() override {
    // Each completed task adds one entry, so the size of paid tells how many tasks were solved.
    EventManager::ActivityEvents().TaskCompletedEvent.Add(
        [this](const std::string&, Task*, int coins) { paid.push_back(coins); });
  }
  // A hand of that kind, standing where the clock's time puts it.
  ClockHandControl* Hand(TimePeriod kind) {
    auto* hand = engine::CreateGameObject("Hand")->AddComponent<ClockHandControl>();
    hand->HandType = kind;
    hands.push_back(hand);
    return hand;
  }
  // The child touches the hand (which ends any hint) and leaves it at the clock's time.
  void Rest(TellingTimeLevel* level, ClockHandControl* hand) {
    level->OnHandTouch(hand);
    hand->SetSeconds(clock->GetClockTime());
    level->OnPositionSelected(hand);
  }
  std::vector<int> paid;
  std::vector<ClockHandControl*> hands;
};

}  // namespace

TEST_F(LevelKindsTest, HoursLevelAnswersByTheNearestNumberAfterTheSnap) {
  auto* level = Spawn<HoursLevel>(
      [](HoursLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(4, 0)})); });
  Begin(level);
  ClockHandControl* hourHand = Hand(TimePeriod::Hours);
  // Five past five is nearest to 5 while the task asks for 4, so this is the wrong answer counted
  // below.
  SetClock(5, 5);
  Rest(level, hourHand);
  Rest(level, Hand(TimePeriod::Minutes));  // not the hour hand: ignored
  // Still zero, because this level gives its verdict only after the snap, about a third of a
  // second later. The single wrong answer after the wait also shows that the minute hand added
  // none.
  EXPECT_EQ(level->WrongAnswers(), 0);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(level->WrongAnswers(), 1);
  SetClock(3, 50);  // nearest number 4
  Rest(level, hourHand);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(LevelKindsTest, HoursLevelOnTheAmPmReadingAnswersAnAfternoonHour) {
  auto* level = Spawn<HoursLevel>([](HoursLevel& l) {
    l.useAMPM = true;
    l.sublevels.push_back(MakeSublevel(1, {PresetTask(15, 0)}));
  });
  Begin(level);
  ClockHandControl* hourHand = Hand(TimePeriod::Hours);
  SetClock(3, 0);  // the right number in the wrong half of the day
  // The chosen hour keeps the half of the day: 3 here is not the 15 the task wants, though the
  // hand stands in the same place.
  EXPECT_EQ(level->ChosenHour(hourHand), 3);
  Rest(level, hourHand);
  // The full-turn hint shows the way; a wrong answer meanwhile is not counted.
  EXPECT_TRUE(FullRotationHelper::Instance()->isFullRot);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(level->WrongAnswers(), 0);
  // The touch inside Rest() stops the hint first, so this wrong answer does count.
  SetClock(4, 0);
  Rest(level, hourHand);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(level->WrongAnswers(), 1);
  // Ten to three in the afternoon is nearest to three, read as 15.
  SetClock(14, 50);
  EXPECT_EQ(level->ChosenHour(hourHand), 15);
  Rest(level, hourHand);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(LevelKindsTest, MinutesLevelJudgesAtOnceWithinTheMargins) {
  auto* level = Spawn<MinutesLevel>(
      [](MinutesLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(9, 35)})); });
  Begin(level);
  // The preset hour 9 is dropped: a minutes level sets it to -1, so the clock can stand at any
  // hour below.
  EXPECT_EQ(level->CurrentTask()->Hours, -1);
  ClockHandControl* minuteHand = Hand(TimePeriod::Minutes);
  // Three minutes off is wrong, while the two minutes off of the next try are accepted.
  SetClock(6, 38);
  Rest(level, minuteHand);
  EXPECT_EQ(level->WrongAnswers(), 1);  // at once
  SetClock(6, 37);
  Rest(level, minuteHand);
  // Only the wrong verdict comes at once; the completed task is reported after a short delay.
  EXPECT_TRUE(paid.empty());
  platform.RunSeconds(0.35f);
  EXPECT_EQ(paid.size(), 1u);
}

// The level works in two steps, and ChangingHours() tells which one is active. A right hour leads
// on to the minutes, and a wrong answer in the minute step leads back.
TEST_F(LevelKindsTest, HoursAndMinutesLevelTakesTheHourThenTheMinutes) {
  auto* level = Spawn<HoursAndMinutesLevel>(
      [](HoursAndMinutesLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(7, 20)})); });
  Begin(level);
  ClockHandControl* hourHand = Hand(TimePeriod::Hours);
  ClockHandControl* minuteHand = Hand(TimePeriod::Minutes);
  SetClock(6, 0);
  Rest(level, hourHand);  // a wrong hour is simply not taken
  EXPECT_EQ(level->WrongAnswers(), 0);
  EXPECT_TRUE(log->Contains("Selected hour = 6"));
  Rest(level, minuteHand);  // the wrong hand in the hour step counts
  EXPECT_EQ(level->WrongAnswers(), 1);
  // The hour is taken although the clock stands ten minutes past it; the snap then removes those
  // minutes.
  SetClock(7, 10);
  Rest(level, hourHand);
  // The hour step lasts until the snap has ended, about a second later, so a minute answer must
  // wait for it.
  EXPECT_TRUE(level->ChangingHours());
  platform.RunSeconds(1.05f);
  EXPECT_FALSE(level->ChangingHours());
  EXPECT_FLOAT_EQ(clock->GetClockTime(), 7 * 3600.f);  // snapped to the hour
  EXPECT_TRUE(paid.empty());
  // The minute hand carried the hour away: wrong, and back to the hour step.
  SetClock(8, 40);
  Rest(level, minuteHand);
  EXPECT_EQ(level->WrongAnswers(), 2);
  EXPECT_TRUE(level->ChangingHours());
  SetClock(7, 0);
  Rest(level, hourHand);
  platform.RunSeconds(1.05f);
  // One minute past the asked 20 is still within the margin.
  SetClock(7, 21);
  Rest(level, minuteHand);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(paid.size(), 1u);
}

TEST_F(LevelKindsTest, FreeHandsLevelReadsTwelveAsZeroOnTheTwelveHourDial) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(12, 5)})); });
  Begin(level);
  // The level stores the preset 12 as 0, the same value it reads from the dial at twelve, so the
  // two can be compared directly.
  EXPECT_EQ(level->CurrentTask()->Hours, 0);
  SetClock(12, 5);
  // No hand is passed: this kind judges the whole clock time, whichever hand was moved.
  level->OnPositionSelected(nullptr);
  platform.RunSeconds(0.35f);
  EXPECT_EQ(paid.size(), 1u);
}

namespace {

UltimateLevel* Child(UltimateLevel::UltimateType type,
                     const std::function<void(UltimateLevel&)>& settings = {}) {
  engine::GameObject* go = engine::CreateGameObject("Style");
  // Must come before AddComponent(), so that the new level does not start playing by itself.
  go->SetActive(false);  // reading settings only: never played
  auto* child = go->AddComponent<UltimateLevel>();
  child->ultimateType = type;
  // Calling an empty std::function throws, so the default argument has to be checked first.
  if (settings) settings(*child);
  return child;
}

}  // namespace

TEST_F(LevelKindsTest, TheMasteryLevelNeverRepeatsAStyleTwiceInARow) {
  using T = UltimateLevel::UltimateType;
  auto* level = Spawn<UltimateLevel>([](UltimateLevel& l) {
    l.tutorialInstructionType = T::ToPast;
    // No presets and 30 generated tasks, enough draws for each style to turn up.
    l.sublevels.push_back(MakeSublevel(1, {}, 30));
  });
  for (T type : {T::AMPM, T::Format24H, T::ToPast})
    level->ultimateLevels.emplace_back(Child(type, [type](UltimateLevel& c) {
      c.useAMPM = type == T::AMPM;
      c.use24hFormat = type == T::Format24H;
      c.useToPast = type == T::ToPast;
    }));
  level->OverrideTasks();
  // A restyled task points to the child level whose style it took, and that link is how the style
  // is read back.
  const auto styleOf = [&](size_t i) {
    return dynamic_cast<UltimateLevel*>(level->tasks[i]->level())->ultimateType;
  };
  EXPECT_EQ(styleOf(0), T::ToPast);  // the first task takes the tutorial's style
  std::set<T> seen;
  for (size_t i = 1; i < level->tasks.size(); ++i) {
    seen.insert(styleOf(i));
    // The pair of the tutorial's task and the first drawn one is left out, so the second task may
    // repeat the tutorial's style.
    if (i > 1) {
      EXPECT_NE(styleOf(i), styleOf(i - 1)) << i;
    }
    if (styleOf(i) == T::Format24H) {
      EXPECT_GE(level->tasks[i]->Hours, 12);
    }
  }
  // The room uses a fixed random seed, so the draws are the same on each run.
  EXPECT_EQ(seen.size(), 3u);
  // Children take over the master's number and coins.
  level->coinsPerTask = 12;
  level->OverrideLevels();
  EXPECT_EQ(level->ultimateLevels[0]->coinsPerTask, 12);
  EXPECT_EQ(level->ultimateLevels[0]->levelNumber, level->levelNumber);
}

TEST_F(LevelKindsTest, TheMasteryLevelRestylesOneTask) {
  using T = UltimateLevel::UltimateType;
  auto* level = Spawn<UltimateLevel>({});
  level->ultimateLevels.emplace_back(Child(T::Format24H));
  TellingTimeTask task = PresetTask(5, 15);
  // One style only: it is used every time.
  level->OverrideTask(&task);
  // 5 becomes 17 by adding 12. The second call leaves 17 alone, so restyling a task again does not
  // push its hour past the day.
  EXPECT_EQ(task.Hours, 17);
  EXPECT_EQ(task.Minutes, 15);
  level->OverrideTask(&task);
  EXPECT_EQ(task.Hours, 17);
  level->ultimateLevels = {engine::Ref<UltimateLevel>(Child(T::HalfQuarter))};
  // lastLevel remembers the style used last. It is cleared because the child it refers to has just
  // been replaced.
  level->lastLevel.Reset();
  // With 45 as the only choice the random pick has one possible result, so the minutes go from 15
  // to 45.
  level->halfQuarter = {45};
  level->OverrideTask(&task);
  EXPECT_EQ(task.Minutes, 45);
  // Master is not a reading style: the level logs it, but the task is still linked to that child.
  level->ultimateLevels = {engine::Ref<UltimateLevel>(Child(T::Master))};
  level->lastLevel.Reset();
  level->OverrideTask(&task);
  EXPECT_TRUE(log->Contains("Ultimate level not accepted: Master"));
  EXPECT_EQ(task.level(), level->ultimateLevels[0].get());
}

TEST_F(LevelKindsTest, FreePlaySnapsToFiveMinutesAndSaysTheTime) {
  auto* level = Spawn<FreeStyleLevel>(
      [](FreeStyleLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(12, 0)})); }, 0);
  Begin(level);
  ASSERT_NE(level->CurrentTask(), nullptr);
  struct Case {
    int h, m;
    std::string said;
  };
  // The time is rounded to the nearest five minutes, and a full 60 carries into the hour: 3:58
  // becomes 4:00 and 23:58 becomes 0:00. The last two rows stand on either side of the halfway
  // point, 3:02 going down and 3:03 going up.
  const Case cases[] = {
      {3, 58, "[4] [0]"}, {23, 58, "[0] [0]"}, {3, 2, "[3] [0]"}, {3, 3, "[3] [5]"}};
  for (const Case& c : cases) {
    SetClock(c.h, c.m);
    level->OnPositionSelected(nullptr);
    EXPECT_TRUE(log->Contains("Free style on position selected " + c.said)) << c.said;
    // Lets the snap finish, so that it cannot move the clock after the next case has set it.
    platform.RunSeconds(0.4f);
  }
  SetClock(3, 58);
  level->OnPositionSelected(nullptr);
  platform.RunSeconds(0.4f);
  // The clock itself has moved to four (14400 seconds), so the rounding is not only in the spoken
  // time.
  EXPECT_FLOAT_EQ(clock->GetClockTime(), 4 * 3600.f);
  EXPECT_TRUE(paid.empty());  // free play never completes a task
}
