/*
 * Drives the telling-time levels in a simulated room and checks how they judge the clock, pay for
 * right answers, count wrong ones and move between tasks. The fixture records completion events in
 * vectors, and tests read those together with the log and counts of played sounds. A typical
 * scenario begins a level, sets the clock, selects, then runs simulated time past a delay before
 * looking. Tests of the judging alone plant a task straight into the level instead.
 */
#include "activities/telling_time_level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/free_hands_level.h"
#include "activities/full_rotation_helper.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/minutes_level.h"
#include "telling_time_level_support.h"

namespace {

struct Paid {
  int coins;
  Task* task;
};
// One level completion. The number is copied out while the level still exists, because the payout
// test finds the level gone a frame after it completes.
struct Completed {
  int coins;
  int stars;
  int number;
};

class TellingTimeLevelTest : public ::testing::Test, public TellingTimeRoom {
 protected:
  void SetUp() override {
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.TaskCompletedEvent.Add([this](const std::string&, Task* t, int coins) {
      paid.push_back({coins, t});
    });
    ev.LevelCompletedEvent.Add([this](const std::string&, Level* l, int coins, int stars) {
      completed.push_back({coins, stars, l ? l->levelNumber : -1});
    });
  }
  // Makes a task current without playing the level.
  void SetTask(TellingTimeLevel* level, int hours, int minutes) {
    // The task gets no sublevel, so this suits direct calls to the judging methods.
    level->currentTask = std::make_unique<TellingTimeTask>();
    level->currentTask->SetLevel(level);
    level->currentTask->Hours = hours;
    level->currentTask->Minutes = minutes;
  }
  // Passes no position, so the verdict rests on the clock and the current task; call SetClock
  // first.
  void Select(TellingTimeLevel* level) { level->OnPositionSelected(nullptr); }
  void Wrong(TellingTimeLevel* level, int times) {
    // 1:07 is wrong for the targets used with this helper: minute 7 is more than 2 away from 0, 20
    // and 40. A test with a target near :07 would need another time.
    SetClock(1, 7);
    for (int i = 0; i < times; ++i) Select(level);
  }

  std::vector<Paid> paid;
  std::vector<Completed> completed;
};

}  // namespace

// Asks the level for its verdict directly, without a selection, so a row depends on the level's
// format flags, the planted target and the clock.
TEST_F(TellingTimeLevelTest, JudgingHoursAndMinutesWithMarginsAndLookAhead) {
  auto* plain = Spawn<FreeHandsLevel>({});
  auto* h24 = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) { l.use24hFormat = true; });
  auto* ampm = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) { l.useAMPM = true; });
  struct Case {
    TellingTimeLevel* level;
    int th, tm;  // target
    int ch, cm;  // clock (24-hour)
    bool right;
  };
  // With target 3:50 and clock 2:50, 720 s later it is 3:02, so hour 3 is accepted. With target
  // 3:20 and clock 2:20 the look-ahead reaches 2:32, still hour 2. For 4:00 a clock at 3:50 fails
  // although 720 s later it is 4:02, because minute 50 is 10 short of the hour.
  const Case cases[] = {
      // Minutes within 2 of the target.
      {plain, 3, 20, 3, 18, true},
      {plain, 3, 20, 3, 22, true},
      {plain, 3, 20, 3, 17, false},
      {plain, 3, 20, 3, 23, false},
      // 720 s later the hour is right: a hand just short of the hour counts.
      {plain, 3, 50, 2, 50, true},
      {plain, 3, 20, 2, 20, false},
      // :00 wraps into the hour before; the look-ahead plays no part.
      {plain, 3, 0, 2, 58, true},
      {plain, 3, 0, 3, 2, true},
      {plain, 3, 0, 2, 57, false},
      {plain, 3, 0, 3, 3, false},
      {plain, 4, 0, 3, 50, false},
      {plain, 1, 0, 12, 58, true},
      {plain, 1, 0, 0, 58, true},
      {plain, 12, 0, 11, 59, true},
      {plain, 12, 0, 12, 1, true},
      {plain, 12, 0, 0, 1, true},
      {plain, 0, 0, 11, 59, true},  // hour 0 counts as 12 on the 12-hour reading
      {plain, 0, 0, 12, 1, true},
      {plain, 3, 0, 15, 0, true},  // either half of the day on the 12-hour reading
      // 24-hour and a.m./p.m. readings.
      {h24, 0, 0, 23, 58, true},
      {h24, 0, 0, 0, 2, true},
      {h24, 0, 0, 12, 0, false},
      {h24, 0, 0, 11, 58, false},
      {h24, 15, 20, 15, 20, true},
      {h24, 15, 20, 3, 20, false},
      {h24, 15, 50, 14, 50, true},
      {ampm, 15, 0, 15, 0, true},
      {ampm, 15, 0, 3, 0, false},
      {ampm, 15, 0, 14, 58, true},
      {ampm, 12, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SetTask(c.level, c.th, c.tm);
    SetClock(c.ch, c.cm);
    EXPECT_EQ(c.level->IsHoursAndMinutesCorrect(), c.right)
        << "target " << c.th << ":" << c.tm << " clock " << c.ch << ":" << c.cm
        << (c.level == h24    ? " 24h"
            : c.level == ampm ? " ampm"
                              : "");
  }
}

// The minute margin is measured round the dial: for target 0, minute 58 is 2 away and passes,
// while 57 is 3 away and fails.
TEST_F(TellingTimeLevelTest, JudgingMinutesAndHoursAlone) {
  auto* minutes = Spawn<MinutesLevel>({});
  struct Case {
    int tm, cm;
    bool right;
  };
  const Case cases[] = {{35, 37, true}, {35, 38, false}, {35, 33, true}, {35, 32, false},
                        {0, 58, true},  {0, 2, true},    {0, 57, false}, {0, 3, false}};
  for (const Case& c : cases) {
    SetTask(minutes, -1, c.tm);
    SetClock(4, c.cm);
    EXPECT_EQ(minutes->IsMinutesCorrect(), c.right) << c.tm << " " << c.cm;
  }
  auto* hm = Spawn<HoursAndMinutesLevel>({});
  SetTask(hm, 7, 20);
  SetClock(6, 50);
  // 6:50 plus 720 s is 7:02, so the hour counts as 7; with no look-ahead it is still 6.
  EXPECT_TRUE(hm->IsHoursCorrect(false, 720));
  EXPECT_FALSE(hm->IsHoursCorrect(false, 0));
  SetClock(19, 0);
  EXPECT_TRUE(hm->IsHoursCorrect(false, 0));
  EXPECT_FALSE(hm->IsHoursCorrect(true, 0));
  EXPECT_EQ(hm->GetCurrentHours(false), 7);
  EXPECT_EQ(hm->GetCurrentHours(true), 19);
  EXPECT_EQ(hm->GetCurrentHoursMargin(true, 3600), 20);
}

TEST_F(TellingTimeLevelTest, RightAnswersPayPerTaskAndTheLastCompletesTheLevel) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) {
        l.coinsPerTask = 7;
        l.coinsOnLevelComplete = 40;
        l.sublevels.push_back(MakeSublevel(1, {PresetTask(3, 20), PresetTask(5, 0)}));
      },
      4);
  // Tells at the end whether the level object still exists; the raw pointer must not be used after
  // that point.
  engine::Ref<TellingTimeLevel> ref(level);
  EXPECT_EQ(level->TotalLevelTasks(), 2);
  Begin(level);
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 3);
  // The current task is not counted: two tasks in all, one being played, one left.
  EXPECT_EQ(level->NumTasksRemaining(), 1);

  Wrong(level, 1);
  SetClock(3, 21);
  Select(level);
  platform.RunSeconds(0.35f);  // the snap, then the right answer
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].coins, 7);
  EXPECT_EQ(Played("AudienceApplause"), 1);
  // A second right answer while the guide is celebrated is ignored.
  level->TaskCompleted();
  EXPECT_EQ(paid.size(), 1u);
  EXPECT_EQ(Count("Celebrate TellingTime"), 0);
  platform.RunSeconds(1.f);
  EXPECT_EQ(Count("Celebrate TellingTime"), 1);
  EXPECT_TRUE(level->IsBeteweenTasks());
  EXPECT_EQ(level->CurrentTask(), nullptr);
  platform.RunSeconds(2.6f);  // next task 2.5 s after the guide is idle
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 5);
  EXPECT_FALSE(level->IsBeteweenTasks());

  SetClock(4, 59);
  Select(level);
  platform.RunSeconds(0.35f);
  ASSERT_EQ(paid.size(), 2u);
  // 3 s after the right answer is short of the 3.5 s that the idle guide and the pause take
  // together; 3.7 s is past it.
  platform.RunSeconds(3.f);
  EXPECT_TRUE(completed.empty());
  platform.RunSeconds(0.7f);  // 1 s to the idle guide, then 2.5 s
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0].coins, 40);
  EXPECT_EQ(completed[0].stars, 2);  // one wrong answer
  EXPECT_EQ(completed[0].number, 4);
  platform.RunFrames(1);
  EXPECT_FALSE(ref);
}

TEST_F(TellingTimeLevelTest, StarsComeFromTheWrongAnswersOfTheWholeLevel) {
  const int expected[] = {3, 2, 1, 1, 0, 0};
  for (int w = 0; w < 6; ++w) EXPECT_EQ(Level::StarsForWrongAnswers(w), expected[w]) << w;
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(3, 20)})); });
  Begin(level);
  Wrong(level, 3);
  // The two counters agree as long as no task is replayed; a drop to an easier sublevel clears the
  // first and keeps the second.
  EXPECT_EQ(level->WrongAnswers(), 3);
  EXPECT_EQ(level->totalWrongAnswers, 3);
  EXPECT_EQ(level->GetStars(), 1);
  EXPECT_EQ(Played("WrongAnswerSound"), 3);
}

TEST_F(TellingTimeLevelTest, SixthWrongAnswerInSublevelTwoReplaysTheTaskInSublevelOne) {
  // The list order decides where play starts, so the sublevel numbered 2 comes first with its
  // pre-set task, and the one numbered 1 follows with two generated tasks.
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.sublevels.push_back(MakeSublevel(2, {PresetTask(7, 40)}));
    l.sublevels.push_back(MakeSublevel(1, {}, 2));
  });
  Begin(level);
  TellingTimeTask* failed = level->CurrentTask();
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->sublevel()->subLevelNumber, 2);
  Wrong(level, 6);
  // The sixth answer is not encouraged: it asks for assistance instead.
  EXPECT_EQ(Played("WrongAnswerSound"), 5);
  EXPECT_EQ(Played("AssistanceRequired"), 1);
  EXPECT_EQ(level->totalWrongAnswers, 6);
  platform.RunSeconds(1.9f);
  EXPECT_EQ(level->CurrentTask(), failed);
  platform.RunSeconds(0.2f);  // the assistance line lasts 2 s
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 7);
  EXPECT_EQ(level->CurrentTask()->Minutes, 40);
  EXPECT_EQ(level->CurrentTask()->sublevel()->subLevelNumber, 1);
  EXPECT_EQ(level->WrongAnswers(), 0);
  // One task counts as completed, the replay is current and one remains, which adds up to the
  // total of 3.
  EXPECT_EQ(level->NumTasksRemaining(), 1);
  EXPECT_EQ(level->TotalLevelTasks(), 3);
  EXPECT_EQ(LevelMenuProgress::Instance()->tasksCompleted, 1);
  EXPECT_EQ(level->totalWrongAnswers, 6);
}

TEST_F(TellingTimeLevelTest, SixthWrongAnswerInSublevelOneRestartsWithTheTutorial) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(4, 0)}, 1)); });
  Begin(level);
  // A progress of 1 is planted so that the return to 0 after the restart can be seen.
  LevelMenuProgress::Instance()->SetProgress(1);
  Wrong(level, 6);
  EXPECT_EQ(Played("TutorialRequired"), 1);
  EXPECT_TRUE(level->restarting);
  EXPECT_EQ(Count("RequestTutorial TellingTime for level: 1"), 0);
  platform.RunSeconds(3.1f);
  EXPECT_FALSE(level->restarting);
  EXPECT_EQ(Count("RequestTutorial TellingTime for level: 1"), 1);
  EXPECT_EQ(level->NumTasksRemaining(), 2);  // the whole list again, pre-set task first
  EXPECT_EQ(LevelMenuProgress::Instance()->tasksCompleted, 0);
  // The tutorial's end starts the first task as on the first start.
  EventManager::ActivityEvents().EndTutorial("TellingTime", level);
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 4);
  EXPECT_EQ(level->WrongAnswers(), 0);
}

// Two waits run in a row: about 2 s for the assistance line, then, as there is no sublevel one to
// drop to, about 3 s for the tutorial line before the restart.
TEST_F(TellingTimeLevelTest, ADropWithNothingEasierToPlayRestartsTheLevel) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(2, {PresetTask(7, 40)})); });
  Begin(level);
  Wrong(level, 6);
  EXPECT_EQ(Played("AssistanceRequired"), 1);
  platform.RunSeconds(2.1f);
  EXPECT_EQ(Played("TutorialRequired"), 1);
  platform.RunSeconds(3.1f);
  EXPECT_EQ(Count("RequestTutorial TellingTime for level: 1"), 1);
  EXPECT_EQ(level->NumTasksRemaining(), 1);
}

TEST_F(TellingTimeLevelTest, AnUnexpectedSublevelIsLoggedAndTheTaskGoesOn) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(5, {PresetTask(7, 40)})); });
  Begin(level);
  Wrong(level, 6);
  EXPECT_TRUE(log->Contains("Unexpected sublevel 5"));
  EXPECT_EQ(level->CurrentTask()->Hours, 7);
}

TEST_F(TellingTimeLevelTest, WrongAnswersWhileTheTurnHintPlaysAreNotCounted) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(MakeSublevel(1, {PresetTask(7, 40)})); });
  Begin(level);
  // While the hint runs, both counters must stand still; after Stop the same wrong clock counts
  // again.
  FullRotationHelper::Instance()->Play(90.f, false);
  Wrong(level, 2);
  EXPECT_EQ(level->WrongAnswers(), 0);
  EXPECT_EQ(level->totalWrongAnswers, 0);
  FullRotationHelper::Instance()->Stop();
  Wrong(level, 1);
  EXPECT_EQ(level->WrongAnswers(), 1);
}

TEST_F(TellingTimeLevelTest, ANewSublevelAnnouncesWhatGoesAway) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.sublevels.push_back(MakeSublevel(1, {PresetTask(3, 0)}));
    l.sublevels.push_back(MakeSublevel(2, {PresetTask(4, 0)}));
    l.sublevels.push_back(MakeSublevel(3, {PresetTask(5, 0)}));
  });
  Begin(level);
  // Plays one round up to the scheduling of the next task, 1.35 s in all. The waits after a call
  // are measured from there.
  const auto answer = [&](int hour) {
    SetClock(hour, 0);
    Select(level);
    platform.RunSeconds(0.3f);   // the snap, then the right answer
    platform.RunSeconds(1.05f);  // the guide is idle: the next task is scheduled
  };
  answer(3);
  EXPECT_EQ(Played("TellingTimeRemoveIndicators"), 0);
  // The announcement starts within 1 s of scheduling. The new task then comes after 4 s instead of
  // the usual 2.5 s: at 3.8 s there is none, at 4.1 s there is.
  platform.RunSeconds(1.f);
  EXPECT_EQ(Played("TellingTimeRemoveIndicators"), 1);
  platform.RunSeconds(2.8f);
  EXPECT_EQ(level->CurrentTask(), nullptr);
  platform.RunSeconds(0.3f);  // 4 s after scheduling
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 4);
  answer(4);
  platform.RunSeconds(1.f);
  EXPECT_EQ(Played("TellingTimeRemoveText"), 1);
  platform.RunSeconds(3.2f);
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_EQ(level->CurrentTask()->Hours, 5);
}

TEST_F(TellingTimeLevelTest, TasksComeFromTheSublevelsAndThePools) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.minuteSourceType = TimeUtil::MinuteSourceType::QuarterTo;
    l.sublevels.push_back(MakeSublevel(1, {PresetTask(6, 10)}, 2));
    l.sublevels.push_back(MakeSublevel(2, {}, 3));
  });
  // Sublevel one gives its pre-set task plus two generated ones and sublevel two gives three, so
  // indices 0 to 2 belong to the first and 3 to 5 to the second.
  ASSERT_EQ(level->tasks.size(), 6u);
  EXPECT_EQ(level->tasks[0]->Hours, 6);
  EXPECT_EQ(level->tasks[0]->Minutes, 10);
  for (size_t i = 1; i < level->tasks.size(); ++i) {
    EXPECT_EQ(level->tasks[i]->Minutes, 45);
    EXPECT_NE(level->tasks[i]->Hours, 6);  // the pre-set hour left the pool
    EXPECT_EQ(level->tasks[i]->sublevel()->subLevelNumber, i < 3 ? 1 : 2);
  }
  EXPECT_TRUE(level->IsTaskForThisLevel(level->tasks[2].get()));
  TellingTimeTask stranger;
  EXPECT_FALSE(level->IsTaskForThisLevel(&stranger));
  // Rebuilding from sublevel two leaves its three tasks in the list, while the level's total still
  // counts all six.
  level->ReGenerateTasksToSublevel(2);
  EXPECT_EQ(level->tasks.size(), 3u);
  EXPECT_EQ(level->TotalLevelTasks(), 6);
}

TEST_F(TellingTimeLevelTest, TutorialEndsAndAnswersActOnlyForTheLiveLevelTheyBelongTo) {
  const auto sublevels = [](FreeHandsLevel& l) {
    l.sublevels.push_back(MakeSublevel(1, {PresetTask(3, 20)}, 1));
  };
  // Both levels belong to the same activity name, so the level passed with the event is what tells
  // them apart.
  auto* own = Spawn<FreeHandsLevel>(sublevels, 1);
  auto* other = Spawn<FreeHandsLevel>(sublevels, 2);
  platform.RunSeconds(1.1f);
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.EndTutorial("TellingTime", own);
  ASSERT_NE(own->CurrentTask(), nullptr);
  EXPECT_EQ(other->CurrentTask(), nullptr);
  // An end that outlived its level names none: it starts nothing anywhere.
  ev.EndTutorial("TellingTime", nullptr);
  EXPECT_EQ(other->CurrentTask(), nullptr);
  EXPECT_EQ(own->NumTasksRemaining(), 1);

  // A right answer waits for the hands to snap; the level ends meanwhile.
  SetClock(3, 20);
  Select(own);
  // The level ends right after the selection, before the snap has finished, so the pending answer
  // must pay nothing.
  own->EndLevel();
  EXPECT_FALSE(own->IsLive());
  // Neither a new selection nor a tutorial end may wake an ended level: no further task is drawn
  // and no failed coroutine start is logged.
  Select(own);
  ev.EndTutorial("TellingTime", own);
  EXPECT_EQ(own->NumTasksRemaining(), 1);
  platform.RunSeconds(1.f);
  EXPECT_TRUE(paid.empty());
  EXPECT_FALSE(log->ContainsSubstring("Coroutine couldn't be started"));
}
