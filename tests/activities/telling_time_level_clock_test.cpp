// The telling-time level's operations on the clock face: set-up at start, number rings and
// hands, indicators, the full-turn hint, the helping hands and the idle help.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/free_hands_level.h"
#include "activities/full_rotation_helper.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "clock_test_support.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"
#include "ui/object_to_point_to.h"

namespace {

// A free-hands level that counts the touches it is told about.
class CountingLevel : public FreeHandsLevel {
 public:
  int touches = 0;
  // The count goes up before the base call, and the base call stays so that the level still
  // handles the touch as usual.
  void OnHandTouch(ClockHandControl* hand) override {
    ++touches;
    FreeHandsLevel::OnHandTouch(hand);
  }
};

// Tests for minutes-only levels pass -1 as the hour, meaning that the task sets no hour.
TellingTimeTask Preset(int hours, int minutes) {
  TellingTimeTask t;
  t.Hours = hours;
  t.Minutes = minutes;
  return t;
}

// Builds a sublevel with exactly one ready-made task. displayIndicator is on by default; the
// idle-help test turns it off to show that the help depends on it.
TellingTimeSublevel Sublevel(TellingTimeTask task, bool displayIndicator = true) {
  TellingTimeSublevel sub;
  sub.subLevelNumber = 1;
  sub.displayIndicator = displayIndicator;
  sub.prePopTasks.push_back(std::move(task));
  return sub;
}

class TellingTimeLevelClockTest : public test_support::HeadlessGameTest {
 protected:
  // The order matters. The transition flag has to be set before the activity exists, the clock and
  // both markers are attached next, and one frame is run last so that the activity has started
  // before a test spawns its level.
  void SetUp() override {
    // The activity must not start free play on its own here.
    GameStatus::GetInstance().SetInSceneTransition(true);
    ActivityManager::Instance();
    engine::GameObject* go = engine::CreateGameObject("TellingTime");
    go->AddComponent<ActivityTypeField>("TellingTime");
    activity = go->AddComponent<TellingTimeActivity>();
    rig = BuildClockRig(true, go->transform());
    activity->clockControl = engine::Ref<ClockControl>(rig.clock);
    activity->hourHandDragIndicator = engine::Ref<ObjectToPointTo>(
        engine::CreateGameObject("HourMarker", go->transform())->AddComponent<ObjectToPointTo>());
    activity->minHandDragIndicator = engine::Ref<ObjectToPointTo>(
        engine::CreateGameObject("MinuteMarker", go->transform())->AddComponent<ObjectToPointTo>());
    platform.RunFrames(1);
  }

  // The settings travel with the template, so they are on the level before its start hook runs in
  // the next frame. ActivityName is filled in before that frame too, and it matches the name
  // EndTutorial sends with its event.
  template <class L>
  L* Spawn(std::function<void(L&)> configure) {
    LevelTemplate t = MakeLevelTemplate<L>("Level", 1, std::move(configure));
    engine::GameObject* go = engine::World::Get().Instantiate(t.prefab, activity->transform());
    L* level = go->GetComponent<L>();
    level->ActivityName = "TellingTime";
    return level;
  }
  // Start hook, the clock's move to the start time and the face set-up after 1 s.
  void RunSetUp() { platform.RunSeconds(1.1f); }
  // Ending the tutorial is what gives a level its first task. Until then CurrentTask() is null,
  // even when the face set-up is finished, so tests that need a task call RunSetUp() and then
  // this.
  void EndTutorial(Level* level) {
    EventManager::ActivityEvents().EndTutorial("TellingTime", level);
  }
  FullRotationHelper* Helper() { return FullRotationHelper::Instance(); }
  float IndicatorsAngle() const {
    return rig.clock->indicatorsParent->transform()->eulerAngles().z;
  }
  bool Marker(const engine::Ref<ObjectToPointTo>& m) const { return m->gameObject()->activeSelf(); }
  // The list holds both rings: 0 to 11 are the hour numbers, with twelve at index 0, and from 12
  // on come the minute numbers, one per five minutes. The index of a minute is 12 + minute / 5, so
  // 20 minutes is 16 and 35 minutes is 19.
  std::string Label(int index) const { return rig.clock->numbers[index]->text->text(); }
  bool Faded(int index) const { return rig.clock->numbers[index]->animator->GetBool("faded"); }
  bool Shown(int index) const { return rig.clock->numbers[index]->text->enabled(); }

  TellingTimeActivity* activity = nullptr;
  ClockRig rig;
};

}  // namespace

TEST_F(TellingTimeLevelClockTest, StartMovesTheClockAndSetsTheFaceOneSecondLater) {
  auto* level = Spawn<HoursLevel>([](HoursLevel& l) {
    l.initTime = {9, 0};
    l.use24hFormat = true;
    l.sublevels.push_back(Sublevel(Preset(4, 0)));
  });
  EXPECT_EQ(level->clockControl.get(), rig.clock);
  // Emptying the hour ring first makes the later set-up visible: number 3 stays blank until the
  // level writes the face again.
  rig.clock->SwitchHoursForEmpty();
  platform.RunFrames(1);  // the start hook
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EnableDigitalClock True</color>"));
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EnableAMPM True</color>"));
  EXPECT_TRUE(log->Contains("SnapTime24 [9]h, [0]m.]"));
  // The angle is read back in the range 0 to 360, so -15 appears as 345.
  EXPECT_NEAR(IndicatorsAngle(), 345.f, 1e-3f);  // -15 degrees for an hours level
  EXPECT_EQ(Label(3), "");
  platform.RunSeconds(0.95f);
  // The clock already stands at nine (32400 seconds) while the ring is still blank, so the move to
  // the start time and the face set-up are two separate steps.
  EXPECT_FLOAT_EQ(rig.clock->clockTime, 9 * 3600.f);
  EXPECT_EQ(Label(3), "");
  // Together with the 0.95 s before it, this passes the one-second mark at which the face is set.
  platform.RunSeconds(0.1f);
  EXPECT_EQ(Label(3), "3");
  EXPECT_EQ(Label(12), "00");
  // The test scene has no such menu, so the logged failure is the trace that the level asked for
  // its start screen.
  EXPECT_TRUE(
      log->Contains("MenuManager: Unable to find menu [ActivityStartScreen]. Cannot activate."));
}

TEST_F(TellingTimeLevelClockTest, OtherKindsKeepTheIndicatorsUpright) {
  // The indicators are turned away first; otherwise a zero angle could simply be the one they
  // started with.
  rig.clock->SetIndicatorsAngle(40.f);
  Spawn<MinutesLevel>([](MinutesLevel& l) { l.sublevels.push_back(Sublevel(Preset(-1, 35))); });
  platform.RunFrames(1);
  EXPECT_NEAR(IndicatorsAngle(), 0.f, 1e-3f);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EnableDigitalClock False</color>"));
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EnableAMPM False</color>"));
}

TEST_F(TellingTimeLevelClockTest, RomanLevelsShowRomanHoursAndNoMinuteNumbers) {
  Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.romanNumbers = true;
    l.sublevels.push_back(Sublevel(Preset(4, 20)));
  });
  RunSetUp();
  EXPECT_EQ(Label(0), "XII");
  EXPECT_EQ(Label(4), "IV");
  // Indices 12 and 17 are the minute numbers for 0 and 25, which stay blank beside Roman hours.
  EXPECT_EQ(Label(12), "");
  EXPECT_EQ(Label(17), "");
}

TEST_F(TellingTimeLevelClockTest, InvisibleNumbersStayEmptyAndUntouched) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.invisibleMinutesNumbers = true;
    l.usePeriodOfDay = true;  // without useAMPM: reported, the level goes on
    l.sublevels.push_back(Sublevel(Preset(4, 20)));
  });
  RunSetUp();
  EXPECT_TRUE(log->Contains("TellingTimeLevel has usePeriodOfDay but not useAMPM"));
  EXPECT_EQ(Label(4), "4");
  EXPECT_EQ(Label(13), "");
  // The minute ring is hidden by hand before the call. With visible minutes,
  // SetMinutesNumberActive() shows that ring and fades the hours; here only the hour half of that
  // work may happen, so number 4 is faded while number 13 stays hidden.
  rig.clock->SetMinutesVisibility(false);
  level->SetMinutesNumberActive();
  EXPECT_FALSE(Shown(13));  // left as it was
  EXPECT_TRUE(Shown(4));
  EXPECT_TRUE(Faded(4));
}

TEST_F(TellingTimeLevelClockTest, NumberRingsByOperation) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(Sublevel(Preset(4, 20))); });
  RunSetUp();
  struct Case {
    std::function<void()> op;
    bool hourShown, hourFaded, minuteShown, minuteFaded;
  };
  // The operations run in sequence on the same face, each starting from what the last one left.
  // The second row therefore also proves that the minute ring loses the fade the first row gave
  // it. The row that hides the minutes comes last.
  const Case cases[] = {
      {[&] { level->SetHoursNumbersActive(); }, true, false, true, true},
      {[&] { level->SetMinutesNumberActive(); }, true, true, true, false},
      {[&] { level->SetHoursNumbersActiveExclusively(); }, true, false, false, false},
  };
  for (const Case& c : cases) {
    c.op();
    EXPECT_EQ(Shown(7), c.hourShown);
    EXPECT_EQ(Faded(7), c.hourFaded);
    EXPECT_EQ(Shown(19), c.minuteShown);
    // The fade of a hidden number cannot be seen, so it is not checked.
    if (c.minuteShown) {
      EXPECT_EQ(Faded(19), c.minuteFaded);
    }
  }
}

TEST_F(TellingTimeLevelClockTest, HandsAndTheirMarkers) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(Sublevel(Preset(4, 20))); });
  RunSetUp();
  // Reads the opacity from the hand's material, which is how an inactive hand is told from an
  // active one: 1 for active, 100 / 255 (about 0.39) for the other.
  auto alpha = [](ClockHandControl* h) {
    return h->GetComponent<engine::MeshRenderer>()->material()->color().a;
  };
  level->SetActiveHand(TimePeriod::Minutes, true);
  EXPECT_TRUE(rig.minuteHand->IsDraggable());
  EXPECT_FALSE(rig.hourHand->IsDraggable());
  EXPECT_FLOAT_EQ(alpha(rig.minuteHand), 1.f);
  EXPECT_NEAR(alpha(rig.hourHand), 100.f / 255.f, 1e-6f);
  EXPECT_TRUE(Marker(activity->minHandDragIndicator));
  EXPECT_FALSE(Marker(activity->hourHandDragIndicator));

  // The second argument decides dragging only. The hour hand becomes the active, fully opaque one,
  // yet it cannot be moved and therefore gets no marker.
  level->SetActiveHand(TimePeriod::Hours, false);
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  EXPECT_FALSE(rig.hourHand->IsDraggable());
  EXPECT_FLOAT_EQ(alpha(rig.hourHand), 1.f);
  EXPECT_FALSE(Marker(activity->minHandDragIndicator));
  EXPECT_FALSE(Marker(activity->hourHandDragIndicator));

  level->SetBothHandsActive(true);
  EXPECT_TRUE(rig.minuteHand->IsDraggable());
  EXPECT_TRUE(rig.hourHand->IsDraggable());
  EXPECT_FLOAT_EQ(alpha(rig.minuteHand), 1.f);
  EXPECT_TRUE(Marker(activity->minHandDragIndicator));
  EXPECT_TRUE(Marker(activity->hourHandDragIndicator));
  // Taking away control also takes away the marker, so a marker is not left pointing at a hand
  // that cannot be dragged.
  level->SetBothHandsControlable(false);
  EXPECT_FALSE(rig.hourHand->IsDraggable());
  EXPECT_FALSE(Marker(activity->hourHandDragIndicator));
}

// An hour is 30 degrees, and the end angle may leave the range 0 to 360 so that the sweep stays
// under half a turn. From 11 to 2 the hand goes from 330 to 60 + 360 = 420, which is 90 degrees
// forward. From 1 to 8 the direct way would be 210 degrees, so the end is 240 - 360 = -120, a
// sweep of 150 degrees backward. From 3 to 5 no correction is needed.
TEST_F(TellingTimeLevelClockTest, HelpingHourHandTakesTheShortWayRound) {
  struct Case {
    int clockHour, target;
    float from, to;
  };
  const Case cases[] = {
      {11, 2, 330.f, 420.f}, {2, 11, 60.f, -30.f}, {3, 5, 90.f, 150.f}, {1, 8, 30.f, -120.f}};
  for (const Case& c : cases) {
    auto* level = Spawn<HoursLevel>([&c](HoursLevel& l) {
      // finalTime is where the clock stands once the tutorial has ended, so it fixes the angle the
      // helping hand starts from.
      l.finalTime = {c.clockHour, 0};
      l.sublevels.push_back(Sublevel(Preset(c.target, 0)));
    });
    RunSetUp();
    // The helper is one shared instance, so it is stopped first; the isPlaying() check below then
    // speaks for this level alone.
    Helper()->Stop();
    EndTutorial(level);  // the first task shows the helping hour hand at once
    EXPECT_TRUE(Helper()->isPlaying());
    EXPECT_NEAR(Helper()->arrowStartAngle, c.from, 1e-3f) << c.clockHour << " -> " << c.target;
    EXPECT_FLOAT_EQ(Helper()->arrowEndAngle, c.to) << c.clockHour << " -> " << c.target;
    // The level has to be gone at once. A leftover one could still answer the EndTutorial event
    // meant for the next case.
    engine::DestroyImmediate(level->gameObject());
  }
}

// The same rule at 6 degrees per minute. From 50 to 10 the hand starts at 300 and ends at 60 + 360
// = 420; from 0 to 45 it ends at 270 - 360 = -90. From 20 to 35 the plain target angle of 210 is
// already the short way.
TEST_F(TellingTimeLevelClockTest, HelpingMinuteHandTakesTheShortWayRound) {
  struct Case {
    int clockMinute, target;
    float to;
  };
  const Case cases[] = {{50, 10, 420.f}, {10, 50, -60.f}, {20, 35, 210.f}, {0, 45, -90.f}};
  for (const Case& c : cases) {
    auto* level = Spawn<MinutesLevel>([&c](MinutesLevel& l) {
      l.finalTime = {3, c.clockMinute};
      l.sublevels.push_back(Sublevel(Preset(-1, c.target)));
    });
    RunSetUp();
    Helper()->Stop();
    EndTutorial(level);
    EXPECT_TRUE(Helper()->isPlaying());
    EXPECT_NEAR(Helper()->arrowStartAngle, c.clockMinute * 6.f, 1e-3f);
    EXPECT_FLOAT_EQ(Helper()->arrowEndAngle, c.to) << c.clockMinute << " -> " << c.target;
    engine::DestroyImmediate(level->gameObject());
  }
}

TEST_F(TellingTimeLevelClockTest, SevenIdleSecondsBringTheHelpingHandOnlyWithIndicators) {
  for (bool indicators : {true, false}) {
    auto* level = Spawn<HoursLevel>([indicators](HoursLevel& l) {
      l.finalTime = {1, 0};
      l.sublevels.push_back(Sublevel(Preset(4, 0), indicators));
    });
    RunSetUp();
    EndTutorial(level);
    // The first task may show its help at once; stopping it leaves only the idle timer to start
    // the helper again.
    Helper()->Stop();
    platform.RunSeconds(6.5f);
    EXPECT_FALSE(Helper()->isPlaying());
    // The total is now 7.1 seconds, just past the limit of seven.
    platform.RunSeconds(0.6f);
    EXPECT_EQ(Helper()->isPlaying(), indicators);
    // The timer starts again after the help; without indicators it never counts.
    EXPECT_LT(level->idleTimer, indicators ? 0.2f : 1e-6f);
    if (indicators) {
      // A held touch keeps the timer at zero.
      Helper()->Stop();
      // The touch is held for eight seconds, longer than the limit, so the help would appear if
      // the timer were still counting.
      platform.input().Press(platform.nextFrame(), {5.f, 5.f});
      platform.RunSeconds(8.f);
      EXPECT_FALSE(Helper()->isPlaying());
      platform.input().Release(platform.nextFrame());
      // The release needs frames to be processed; without them the touch could reach into the next
      // pass of the loop.
      platform.RunFrames(2);
    }
    engine::DestroyImmediate(level->gameObject());
  }
}

// The clock shows 3:00 and the task asks for 15:00. Both put the hour hand at the same angle, so
// no shorter move can correct the answer and the hint has to show a whole turn.
TEST_F(TellingTimeLevelClockTest, FullTurnHintForTheRightHourInTheWrongHalfOfTheDay) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.useAMPM = true;
    l.finalTime = {3, 0};
    l.sublevels.push_back(Sublevel(Preset(15, 0)));
  });
  RunSetUp();
  EndTutorial(level);
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_FALSE(Helper()->isPlaying());
  // Raising the event directly stands for the child letting go of the hour hand at three.
  rig.hourSelector->onPositionSelectedEvent.Raise(rig.hourHand);
  EXPECT_TRUE(Helper()->isPlaying());
  EXPECT_TRUE(Helper()->isFullRot);
  // The whole turn starts at the hand's hour: the hint is turned to its angle.
  EXPECT_NEAR(Helper()->transform()->eulerAngles().z, 90.f, 1e-3f);
  EXPECT_EQ(level->totalWrongAnswers, 0);  // not counted while the hint plays

  // The hour hand moved to three again (a minute later) keeps the hint.
  rig.minuteHand->SetAngle(6.f);
  rig.minuteHand->OnMove({});
  EXPECT_TRUE(Helper()->isPlaying());
  // Any other hour stops it.
  rig.hourHand->SetAngle(120.f);
  rig.hourHand->OnMove({});
  // At 30 degrees per hour, 120 degrees is four o'clock, so the hand has left the hour the hint
  // was for.
  EXPECT_EQ(rig.clock->GetHour24(), 4);
  EXPECT_FALSE(Helper()->isPlaying());
}

TEST_F(TellingTimeLevelClockTest, IndicatorColourFollowsTheHalfOfTheDay) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.useAMPM = true;
    l.finalTime = {3, 0};
    l.sublevels.push_back(Sublevel(Preset(15, 20)));
  });
  RunSetUp();
  EndTutorial(level);
  auto* hourSlice = rig.clock->numbers[3]->pieIndicator.get();
  // The task's 20 minutes sit at index 12 + 20 / 5 = 16.
  auto* minuteSlice = rig.clock->numbers[16]->pieIndicator.get();
  EXPECT_TRUE(hourSlice->visible);
  EXPECT_TRUE(minuteSlice->visible);
  EXPECT_FALSE(hourSlice->isColored);  // 3 a.m. is not the afternoon
  EXPECT_FALSE(minuteSlice->isColored);
  // The minutes are still 0 and not 20, yet both slices become coloured below: the colour follows
  // the half of the day and does not wait for a right answer.
  rig.clock->SetTime24(15, 0);
  level->CheckIndicatorColor();
  EXPECT_TRUE(hourSlice->isColored);
  EXPECT_TRUE(minuteSlice->isColored);
}

TEST_F(TellingTimeLevelClockTest, AMinutesOnlyTaskColoursOnlyItsMinuteNumber) {
  auto* level = Spawn<MinutesLevel>([](MinutesLevel& l) {
    l.useAMPM = true;
    l.finalTime = {15, 0};
    l.sublevels.push_back(Sublevel(Preset(-1, 35)));
  });
  RunSetUp();
  EndTutorial(level);
  // Index 19 is the task's 35 minutes (12 + 35 / 5), while number 11 is not part of the task.
  EXPECT_FALSE(rig.clock->numbers[19]->pieIndicator->isColored);
  EXPECT_TRUE(rig.clock->numbers[11]->pieIndicator->isColored);
}

TEST_F(TellingTimeLevelClockTest, ATouchBetweenTasksOnlyResetsTheTimerAndTheHint) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(Sublevel(Preset(4, 20))); });
  RunSetUp();
  ASSERT_EQ(level->CurrentTask(), nullptr);
  // A draggable hand plays its particles, which gives the touch below something it could wrongly
  // stop.
  rig.clock->SetHandControlable(TimePeriod::Hours, true);
  auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  EXPECT_TRUE(sparks->isPlaying());
  Helper()->Play(0.f, 90.f);
  level->idleTimer = 2.f;
  rig.hourHand->OnTouch({});
  EXPECT_FALSE(Helper()->isPlaying());
  EXPECT_FLOAT_EQ(level->idleTimer, 0.f);
  EXPECT_TRUE(sparks->isPlaying());
  // The flag belongs to the first touch of a task. Were it used up here, that later touch would no
  // longer hide the pointer overlay.
  EXPECT_FALSE(level->hasClearedDragIndicators);
}

TEST_F(TellingTimeLevelClockTest, TouchesReachOnlyTheLiveLevel) {
  auto* first = Spawn<CountingLevel>(
      [](CountingLevel& l) { l.sublevels.push_back(Sublevel(Preset(4, 20))); });
  RunSetUp();
  rig.minuteHand->OnTouch({});
  EXPECT_EQ(first->touches, 1);
  engine::Destroy(first->gameObject());
  // Destroy() takes effect with the frame, so one is run before the next level is spawned. The
  // first pointer must not be used after this.
  platform.RunFrames(1);
  auto* second = Spawn<CountingLevel>(
      [](CountingLevel& l) { l.sublevels.push_back(Sublevel(Preset(5, 20))); });
  RunSetUp();
  rig.minuteHand->OnTouch({});
  EXPECT_EQ(second->touches, 1);
  // One listener left means that the destroyed level took its own off the clock; otherwise each
  // new level would add another.
  EXPECT_EQ(rig.clock->OnTouchEvent.Count(), 1);
}

TEST_F(TellingTimeLevelClockTest, TheFirstTouchOfATaskHidesThePointerOverlayOnce) {
  auto* level = Spawn<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.finalTime = {1, 0};
    l.sublevels.push_back(Sublevel(Preset(4, 20)));
  });
  RunSetUp();
  EndTutorial(level);
  EXPECT_FALSE(level->hasClearedDragIndicators);
  auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  // Starts the particles of the draggable hands, so that the stop after the touch is a real
  // change.
  rig.clock->CheckHandIndicator();
  EXPECT_TRUE(sparks->isPlaying());
  level->idleTimer = 3.f;
  log->Clear();
  rig.hourHand->OnTouch({});
  EXPECT_TRUE(level->hasClearedDragIndicators);
  EXPECT_FLOAT_EQ(level->idleTimer, 0.f);
  EXPECT_TRUE(sparks->isStopped());
  // The test scene has no overlay menu, so each request to hide it leaves one log line, and
  // counting the lines counts the requests.
  EXPECT_EQ(log->Count("MenuManager: Unable to find menu [ObjectPointerLayer]. Cannot deactivate."),
            1);
  rig.hourHand->OnTouch({});
  // The count is still one: hasClearedDragIndicators keeps later touches of the same task from
  // asking again.
  EXPECT_EQ(log->Count("MenuManager: Unable to find menu [ObjectPointerLayer]. Cannot deactivate."),
            1);
  // A release shows the drag particles of every draggable hand again.
  rig.hourHand->OnRelease({});
  EXPECT_TRUE(sparks->isPlaying());
}

TEST_F(TellingTimeLevelClockTest, DebugTasksAreBroadcastAsNextTask) {
  auto* level = Spawn<FreeHandsLevel>(
      [](FreeHandsLevel& l) { l.sublevels.push_back(Sublevel(Preset(4, 20))); });
  RunSetUp();
  EndTutorial(level);
  TellingTimeTask* before = level->CurrentTask();
  const int remaining = level->NumTasksRemaining();
  // Cleared so that a NextTask line from the start of the first task cannot satisfy the check at
  // the end.
  log->Clear();
  level->DebugGenerateNewTask();
  ASSERT_NE(level->CurrentTask(), nullptr);
  EXPECT_NE(level->CurrentTask(), before);
  // The task points at the sublevel inside the level's own list, not at a copy.
  EXPECT_EQ(level->CurrentTask()->sublevel(), &level->sublevels.front());
  // The debug task comes on top of the planned ones and uses none of them up.
  EXPECT_EQ(level->NumTasksRemaining(), remaining);
  EXPECT_TRUE(log->ContainsSubstring("LogEvent: NextTask"));
}
