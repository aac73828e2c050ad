/*
 * Drives a clock with an hour hand and a minute hand through a headless game and checks that its
 * time, hands, number ring and events agree. The shared state is clockTime, in seconds from
 * midnight: set times, hub requests and turned hands change it, and hand angles, broadcasts and
 * read-outs are derived from it. It may lie outside one day, as the readers GetHour24 and
 * SecondsToClockMinutes reduce it. Tests settle the clock first, because a running animation keeps
 * writing the hands and blocks their events. Many checks run no frame between call and
 * expectation, which proves that the effect happens inside the call.
 */
#include "activities/clock_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "activities/clock_hand_control.h"
#include "activities/clock_number_control.h"
#include "activities/clock_util.h"
#include "activities/pie_indicator.h"
#include "clock_test_support.h"
#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/particles.h"
#include "engine/text3d.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

// Holds one freshly built clock per test. The platform and log used below come from the headless
// base fixture.
class ClockControlTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    // The listener has to be in place before the rig is built, or the first noon broadcast could
    // be missed; the first test reads it as broadcasts.front().
    EventManager::ClockEvents().UpdateTimeEvent.Add([this](float t) { broadcasts.push_back(t); });
    rig = BuildClockRig();
    clock = rig.clock;
  }

  // Runs until the clock's animation has ended.
  void Settle() {
    // The 200 bounds the wait, so a clock that never stops animating fails the following
    // expectations instead of hanging the test.
    platform.RunUntil([this] { return !clock->animating; }, 200);
  }
  int Hour() const { return clock->GetHour24(); }
  // Goes through the clock's own conversion because clockTime can be negative: -300 has to read as
  // minute 55.
  int Minute() const { return ClockUtil::SecondsToClockMinutes(clock->clockTime); }
  // Indices 0 to 11 are the hours, starting with twelve, and 12 to 23 are the minutes in steps of
  // five, so index 13 is five past.
  std::string Label(int index) const { return clock->numbers[index]->text->text(); }
  bool Glowing(int index) const { return clock->numbers[index]->pieIndicator->visible; }

  // Broadcast times in seconds, oldest first. Tests clear it right before the action whose
  // broadcasts they count.
  std::vector<float> broadcasts;
  ClockRig rig;
  ClockControl* clock = nullptr;
};

}  // namespace

TEST_F(ClockControlTest, AFreshClockShowsNoonAndNoHandIsDraggable) {
  ASSERT_FALSE(broadcasts.empty());
  // Noon is 12 * 3600 = 43200 seconds, which puts both hands at angle 0.
  EXPECT_FLOAT_EQ(broadcasts.front(), 43200.f);
  EXPECT_EQ(clock->hands.size(), 2u);
  EXPECT_TRUE(log->Contains("SnapTime24 [12]h, [0]m.]"));
  Settle();
  EXPECT_FLOAT_EQ(clock->clockTime, 43200.f);
  EXPECT_EQ(Hour(), 12);
  EXPECT_NEAR(rig.hourHand->Angle(), 0.f, 1e-3f);
  EXPECT_NEAR(rig.minuteHand->Angle(), 0.f, 1e-3f);
  EXPECT_FALSE(rig.hourHand->IsDraggable());
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  EXPECT_EQ(clock->GetHand(TimePeriod::Hours), rig.hourHand);
  // The rig has no seconds hand, and asking for a missing kind yields null rather than some other
  // hand.
  EXPECT_EQ(clock->GetHand(TimePeriod::Seconds), nullptr);
  // Broadcast every frame.
  broadcasts.clear();
  platform.RunFrames(3);
  EXPECT_EQ(broadcasts.size(), 3u);
}

TEST_F(ClockControlTest, SetTime24SetsAtOnceAndBroadcastsInTheSameCall) {
  Settle();
  broadcasts.clear();
  clock->SetTime24(19, 5);
  // 19 * 3600 + 5 * 60 = 68700. No frame has run since the list was cleared, so the single
  // broadcast comes from the call itself.
  EXPECT_FLOAT_EQ(clock->clockTime, 68700.f);
  ASSERT_EQ(broadcasts.size(), 1u);
  EXPECT_FLOAT_EQ(broadcasts[0], 68700.f);
  EXPECT_TRUE(log->Contains("SetTime24 19:5 [24h format] TargetTime- Clocktime68700"));
  // The hour hand makes one turn in 43200 seconds: 68700 - 43200 = 25500, and 25500 / 43200 * 360
  // = 212.5 degrees. The minute hand turns once in 3600, so 300 seconds give 30 degrees.
  EXPECT_NEAR(rig.hourHand->Angle(), 212.5f, 1e-3f);
  EXPECT_NEAR(rig.minuteHand->Angle(), 30.f, 1e-3f);
  EXPECT_EQ(rig.minuteHand->CrossedTwelve(), 0);
  EXPECT_FALSE(clock->IsAM());
}

TEST_F(ClockControlTest, GotoTime24AnimatesToTheExactTimeWithDraggingOff) {
  Settle();
  // Dragging is switched on first so that the check after GotoTime24 shows the call switching it
  // off.
  rig.minuteHand->DragEnable(true);
  clock->GotoTime24(7, 30, 0.9f);
  EXPECT_TRUE(clock->animating);
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  platform.RunSeconds(0.5f);
  EXPECT_TRUE(clock->animating);
  // Halfway through, the time lies between 7:30 (27000) and noon (43200): the clock runs backwards
  // to the earlier time instead of going forward through midnight.
  EXPECT_GT(clock->clockTime, 27000.f);
  EXPECT_LT(clock->clockTime, 43200.f);
  platform.RunSeconds(0.5f);
  EXPECT_FALSE(clock->animating);
  EXPECT_FLOAT_EQ(clock->clockTime, 27000.f);
  EXPECT_NEAR(rig.hourHand->Angle(), 225.f, 1e-3f);
  EXPECT_NEAR(rig.minuteHand->Angle(), 180.f, 1e-3f);
  // The end of the animation does not bring back the dragging that was on before it; whoever wants
  // it has to enable it again.
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  EXPECT_TRUE(log->Contains("SnapTime24 [7]h, [30]m.]"));

  // The path is numeric: the clock time is reduced into the day first.
  clock->clockTime = -300.f;
  // A duration of zero reaches the target within the call, so no frame is needed before the
  // checks.
  clock->GotoTime24(23, 0, 0.f);
  EXPECT_FLOAT_EQ(clock->clockTime, 82800.f);
  EXPECT_FALSE(clock->animating);
}

TEST_F(ClockControlTest, OutOfRangeTimesAreReducedByTheReaders) {
  Settle();
  struct Case {
    int hours, minutes;
    int hour, minute;
  };
  // Excess minutes carry into the hours: 25:90 is 26:30, which reads 2:30, and -1:00 counts back
  // from midnight to 23:00. An expected -1 means that only the range is checked. The largest int
  // times 3600 is about 7.7e12, where neighbouring floats lie 524288 seconds apart, more than a
  // day, so no particular hour can be expected.
  const Case cases[] = {{24, 0, 0, 0},
                        {25, 90, 2, 30},
                        {-1, 0, 23, 0},
                        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), -1, -1},
                        {std::numeric_limits<int>::min(), 0, -1, -1}};
  for (const Case& c : cases) {
    clock->SetTime24(c.hours, c.minutes);
    EXPECT_GE(Hour(), 0);
    EXPECT_LT(Hour(), 24);
    if (c.hour >= 0) {
      EXPECT_EQ(Hour(), c.hour) << c.hours << ":" << c.minutes;
    }
    if (c.minute >= 0) {
      EXPECT_EQ(Minute(), c.minute) << c.hours << ":" << c.minutes;
    }
    // The same request through the hub, animated.
    EventManager::ClockEvents().GotoTime(c.hours, c.minutes, 0.f);
    EXPECT_FALSE(clock->animating);
    EXPECT_GE(Hour(), 0);
    EXPECT_LT(Hour(), 24);
  }
}

TEST_F(ClockControlTest, TheClockAnswersAGoToTimeRequestOnTheHub) {
  Settle();
  EventManager::ClockEvents().GotoTime(9, 15, 0.3f);
  Settle();
  EXPECT_FLOAT_EQ(clock->clockTime, 9 * 3600.f + 15 * 60.f);
}

TEST_F(ClockControlTest, SnapMinutesKeepsTheHourExceptTheNextFullHour) {
  struct Case {
    int h, m, target;
    float expected;
  };
  // Target 0 means the nearer full hour: 3:45 goes on to 4:00, while 3:30 still falls back to
  // 3:00. Other targets stay within the hour and wrap at sixty, so 65 becomes :05 and -5 becomes
  // :55. From 23:58 the result is 86400, left unreduced rather than turned into 0.
  const Case cases[] = {
      {3, 45, 0, 4 * 3600.f},          {3, 30, 0, 3 * 3600.f},   {3, 10, 45, 3 * 3600.f + 2700.f},
      {3, 10, 65, 3 * 3600.f + 300.f}, {23, 58, 0, 24 * 3600.f}, {15, 20, -5, 15 * 3600.f + 3300.f},
  };
  for (const Case& c : cases) {
    Settle();
    clock->SetTime24(c.h, c.m);
    clock->clockTime += 20.f;  // seconds within the minute are dropped
    clock->SnapMinutes(c.target, 0.3f);
    EXPECT_TRUE(clock->animating);
    Settle();
    EXPECT_FLOAT_EQ(clock->clockTime, c.expected) << c.h << ":" << c.m << " -> " << c.target;
  }
}

TEST_F(ClockControlTest, AHandFoldsItsTurnIntoTheClockTime) {
  Settle();
  // Minute hand forward across twelve: 11:55 -> 12:05 adds ten minutes.
  clock->SetTime24(11, 55);
  rig.minuteHand->SetAngle(30.f);
  // The remembered angle is written after the new one because SetAngle itself overwrites it. Going
  // from 330 to 30 counts as one forward crossing: the hour 39600, plus 3600 for the crossing,
  // plus 300 for the hand gives 43500.
  rig.minuteHand->SetOldAngle(330.f);
  clock->AddTimeFromHand(rig.minuteHand);
  EXPECT_NEAR(clock->clockTime, 43500.f, 0.05f);
  // Back across twelve: 0:05 -> the :55 position reads 23:55.
  clock->SetTime24(0, 5);
  rig.minuteHand->SetAngle(330.f);
  rig.minuteHand->SetOldAngle(30.f);
  clock->AddTimeFromHand(rig.minuteHand);
  // The backward crossing takes an hour off: 0 - 3600 + 3300 = -300. The stored time stays
  // negative, and the readers turn it into 23:55 of the afternoon half.
  EXPECT_NEAR(clock->clockTime, -300.f, 0.05f);
  EXPECT_EQ(Hour(), 23);
  EXPECT_EQ(Minute(), 55);
  EXPECT_FALSE(clock->IsAM());
  // The hour hand passing twelve adds half a day: 11:00 turned to one o'clock is 13:00.
  clock->SetTime24(11, 0);
  rig.hourHand->SetAngle(30.f);
  rig.hourHand->SetOldAngle(330.f);
  clock->AddTimeFromHand(rig.hourHand);
  // For the hour hand a crossing is worth 43200 seconds, and 30 degrees is 3600, so the sum is
  // 46800, or 13:00.
  EXPECT_NEAR(clock->clockTime, 13 * 3600.f, 0.5f);
}

TEST_F(ClockControlTest, DraggingTheMinuteHandPastTwelveMovesTheHourAndBroadcasts) {
  Settle();
  clock->SetTime24(11, 55);
  clock->SetHandControlable(TimePeriod::Minutes, true);
  std::vector<std::string> hub;
  EventManager::ClockEvents().HandTouchEvent.Add(
      [&](ClockHandControl*) { hub.push_back("touch"); });
  EventManager::ClockEvents().HandMovedTimeEvent.Add(
      [&](ClockHandControl*) { hub.push_back("move"); });
  EventManager::ClockEvents().HandReleasedEvent.Add(
      [&](ClockHandControl*) { hub.push_back("release"); });
  clock->AddOnMovedCallback([&](ClockHandControl*) { hub.push_back("own move"); });

  // Forward through twelve to five past.
  uint64_t end = rig.DragHand(platform, rig.minuteHand, 30.f, 6, 60.f, false);
  platform.RunUntil([&] { return engine::Time::frameCount() >= end - 1; }, 20);
  EXPECT_TRUE(clock->userIsControlling);
  EXPECT_NEAR(clock->clockTime, 43500.f, 1.f);
  EXPECT_EQ(Hour(), 12);
  EXPECT_EQ(Minute(), 5);
  // The hour hand follows the clock time.
  EXPECT_NEAR(rig.hourHand->Angle(), 2.5f, 0.01f);
  broadcasts.clear();
  platform.RunFrames(1);
  ASSERT_FALSE(broadcasts.empty());
  EXPECT_NEAR(broadcasts.back(), 43500.f, 1.f);

  // And back again to the :50 position, two crossings in one gesture.
  const float at = rig.minuteHand->Angle();
  // One move of ten degrees for each of the next nine frames takes the hand from 30 back through
  // twelve to 300 degrees, the :50 position. Undoing the earlier crossing brings the hour back to
  // 11.
  for (int i = 1; i <= 9; ++i)
    platform.input().MoveTo(platform.nextFrame() + i - 1,
                            rig.ScreenAt(at - 10.f * i, ClockRig::kMinuteGrab));
  platform.RunFrames(9);
  EXPECT_EQ(Hour(), 11);
  EXPECT_EQ(Minute(), 50);
  platform.input().Release(platform.nextFrame());
  platform.RunFrames(1);
  EXPECT_FALSE(clock->userIsControlling);
  EXPECT_EQ(hub.front(), "touch");
  EXPECT_EQ(hub.back(), "release");
  // A move reaches the clock's own listeners before the hub.
  auto firstMove = std::find(hub.begin(), hub.end(), "move");
  auto firstOwn = std::find(hub.begin(), hub.end(), "own move");
  EXPECT_LT(firstOwn - hub.begin(), firstMove - hub.begin());
  EXPECT_TRUE(log->ContainsSubstring("Hand TypeMinutes Seconds "));
  EXPECT_TRUE(log->ContainsSubstring("Hand TypeHours Seconds "));
}

TEST_F(ClockControlTest, WhileAnimatingHandEventsAreIgnoredButReleaseClearsControl) {
  Settle();
  int own = 0;
  int hub = 0;
  clock->AddOnTouchCallback([&](ClockHandControl*) { ++own; });
  clock->AddOnReleaseCallback([&](ClockHandControl*) { ++own; });
  EventManager::ClockEvents().HandTouchEvent.Add([&](ClockHandControl*) { ++hub; });
  EventManager::ClockEvents().HandReleasedEvent.Add([&](ClockHandControl*) { ++hub; });

  // A completed task puts the clock into its animating state, and NextTask further down ends it.
  EventManager::ActivityEvents().TaskCompleted("TellingTime", nullptr, 10);
  EXPECT_TRUE(clock->animating);
  // Set by hand, since the touch below is ignored and would not set it. The release must still
  // clear the flag although its listeners are not called, or the clock would go on believing that
  // a finger holds a hand.
  clock->userIsControlling = true;
  rig.minuteHand->OnTouch({});
  const float before = clock->clockTime;
  rig.minuteHand->SetAngle(90.f);
  rig.minuteHand->OnMove({});
  rig.minuteHand->OnRelease({});
  EXPECT_EQ(own, 0);
  EXPECT_EQ(hub, 0);
  EXPECT_FALSE(clock->userIsControlling);
  // The move was ignored, so the 90 degrees on the hand never became a quarter of an hour on the
  // clock.
  EXPECT_FLOAT_EQ(clock->clockTime, before);
  // Each frame the hands are set back from the clock time.
  platform.RunFrames(1);
  EXPECT_NEAR(rig.minuteHand->Angle(), 0.f, 1e-3f);

  // The levels may let events through while the clock animates.
  clock->DoAllowEventsWhileAnimating = true;
  rig.minuteHand->OnTouch({});
  EXPECT_EQ(own, 1);
  EXPECT_EQ(hub, 1);
  clock->DoAllowEventsWhileAnimating = false;

  EventManager::ActivityEvents().NextTask("TellingTime", nullptr);
  EXPECT_FALSE(clock->animating);
  rig.minuteHand->OnTouch({});
  // The count rises from one to two, as touches get through again without the override once the
  // animation has ended.
  EXPECT_EQ(own, 2);
  EXPECT_TRUE(clock->userIsControlling);
}

TEST_F(ClockControlTest, TimelineFlagsMakeTheClockFollowAHand) {
  Settle();
  clock->SetTime24(3, 0);
  // The flag reverses the usual direction: the time is now read from the hand. 120 / 360 * 43200 =
  // 14400 seconds, which is four o'clock.
  clock->TimelineControlHour = true;
  rig.hourHand->SetAngle(120.f);  // a timeline turns the hour hand to four o'clock
  platform.RunFrames(1);
  EXPECT_NEAR(clock->clockTime, 4 * 3600.f, 0.5f);
  // The hour flag is dropped before the minute flag is set, so only one hand drives the time from
  // here on.
  clock->ClearTutorialFlags();
  EXPECT_FALSE(clock->TimelineControlHour);
  clock->TimelineControlMinutes = true;
  rig.minuteHand->SetAngle(90.f);
  platform.RunFrames(1);
  EXPECT_NEAR(clock->clockTime, 4 * 3600.f + 900.f, 0.5f);
  // A read-out shows the time by that hand alone, without padding. The minute hand knows no hour
  // and gives 0:15, while the hour hand has moved along to 4:15.
  EXPECT_EQ(clock->minuteHand, "0:15");
  EXPECT_EQ(clock->hourHand, "4:15");
}

TEST_F(ClockControlTest, HandOperationsWorkOnEveryHandOfAKind) {
  Settle();
  auto* sparks = rig.minuteHand->GetComponentInChildren<engine::ParticleSystem>(true);
  clock->SetHandEnabled(TimePeriod::Minutes, true);
  EXPECT_TRUE(rig.minuteHand->IsDraggable());
  EXPECT_TRUE(sparks->isPlaying());
  clock->SetHandEnabled(TimePeriod::Minutes, false);
  EXPECT_FALSE(rig.minuteHand->IsDraggable());
  EXPECT_TRUE(sparks->isStopped());
  auto* mesh = rig.minuteHand->GetComponent<engine::MeshRenderer>();
  // Disabling a hand also fades it to alpha 100 of 255, beside stopping its sparks and dragging.
  // SetHandFaded then restores the opacity on its own.
  EXPECT_NEAR(mesh->material()->color().a, 100.f / 255.f, 1e-6f);
  clock->SetHandFaded(TimePeriod::Minutes, false);
  EXPECT_FLOAT_EQ(mesh->material()->color().a, 1.f);

  clock->SetHandControlable(TimePeriod::Minutes, true);
  // The sparks are stopped first so that their playing afterwards can only come from
  // CheckHandIndicator, which starts them on draggable hands.
  clock->StopHandIndicators();
  EXPECT_TRUE(sparks->isStopped());
  clock->CheckHandIndicator();
  EXPECT_TRUE(sparks->isPlaying());
  auto* hourSparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  EXPECT_TRUE(hourSparks->isStopped());                  // not draggable: no indicator
  clock->SetHandControlable(TimePeriod::Seconds, true);  // no such hand: nothing
}

TEST_F(ClockControlTest, TheRingShowsNumbersRomanOrNothing) {
  Settle();
  clock->SwitchHoursForNumbers();
  clock->SwitchMinutesForNumbers();
  EXPECT_EQ(Label(0), "12");
  EXPECT_EQ(Label(1), "1");
  EXPECT_EQ(Label(5), "5");
  EXPECT_EQ(Label(11), "11");
  EXPECT_EQ(Label(12), "00");
  // Minute labels are padded to two digits while Number() holds the plain value: index 13 is (13 -
  // 12) * 5 = 5, shown as 05.
  EXPECT_EQ(Label(13), "05");
  EXPECT_EQ(Label(14), "10");
  EXPECT_EQ(Label(23), "55");
  EXPECT_EQ(clock->numbers[12]->Number(), 0);
  EXPECT_EQ(clock->numbers[13]->Number(), 5);
  clock->SwitchHoursForRoman();
  EXPECT_EQ(Label(0), "XII");
  EXPECT_EQ(Label(4), "IV");
  EXPECT_EQ(Label(9), "IX");
  // A Roman label has no numeric value to report, and -1 marks that.
  EXPECT_EQ(clock->numbers[4]->Number(), -1);
  clock->SwitchMinutesForEmpty();
  clock->SwitchHoursForEmpty();
  EXPECT_EQ(Label(3), "");
  EXPECT_EQ(Label(20), "");

  const std::string roman[] = {"XII", "I",   "II",   "III", "IV", "V",
                               "VI",  "VII", "VIII", "IX",  "X",  "XI"};
  // The argument is a ring index and not an hour, so 0 gives XII. Anything outside 0 to 11 gives
  // an empty string.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ClockControl::GetRomanAlg(i), roman[i]);
  EXPECT_EQ(ClockControl::GetRomanAlg(12), "");
  EXPECT_EQ(ClockControl::GetRomanAlg(-1), "");
  EXPECT_EQ(ClockControl::GetFromIndex(TimeUtil::TimeType::HOUR), 0);
  // The upper index is exclusive: hours cover 0 to 11 and minutes start at 12. An unknown kind
  // gets an upper index of 0.
  EXPECT_EQ(ClockControl::GetToIndex(TimeUtil::TimeType::HOUR), 12);
  EXPECT_EQ(ClockControl::GetFromIndex(TimeUtil::TimeType::MINUTE), 12);
  EXPECT_EQ(ClockControl::GetToIndex(TimeUtil::TimeType::MINUTE), 24);
  EXPECT_EQ(ClockControl::GetToIndex(static_cast<TimeUtil::TimeType>(5)), 0);
}

TEST_F(ClockControlTest, HighlightsFadesAndVisibilityOnTheRing) {
  Settle();
  clock->HighlightNumberByIndex(3);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(Glowing(i), i == 3) << i;
  // A new highlight replaces the earlier one, so index 3 goes dark here.
  clock->HighlightNumberByIndex(0, 18);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(Glowing(i), i == 0 || i == 18) << i;

  // The two numbers are separate indices and not a range, as index 1 keeps its colour.
  clock->SetIndicatorsColoredByIndex(false, 0, 18);
  EXPECT_FALSE(clock->numbers[0]->pieIndicator->isColored);
  EXPECT_FALSE(clock->numbers[18]->pieIndicator->isColored);
  EXPECT_TRUE(clock->numbers[1]->pieIndicator->isColored);

  clock->StopIndicators();
  for (int i = 0; i < 24; ++i) EXPECT_FALSE(Glowing(i));

  clock->SetMinutesFaded(true);
  EXPECT_TRUE(clock->numbers[12]->animator->GetBool("faded"));
  EXPECT_FALSE(clock->numbers[11]->animator->GetBool("faded"));
  clock->SetFaded(TimeUtil::TimeType::MINUTE, false);
  EXPECT_FALSE(clock->numbers[12]->animator->GetBool("faded"));

  clock->SetHoursVisibility(false);
  EXPECT_FALSE(clock->numbers[0]->text->enabled());
  EXPECT_TRUE(clock->numbers[12]->text->enabled());
  clock->SetVisibility(TimeUtil::TimeType::HOUR, true);
  EXPECT_TRUE(clock->numbers[0]->text->enabled());

  // Out-of-range indices change nothing.
  clock->HighlightNumberByIndex(30);
  clock->PlaySuccess(-1, true);
  for (int i = 0; i < 24; ++i) EXPECT_FALSE(Glowing(i));
}

TEST_F(ClockControlTest, CelebrationAndSuccessEffects) {
  Settle();
  clock->ExplosionPrefab = engine::Template{"Burst", nullptr};
  clock->numbers[5]->numberExplosionPrefab = engine::Template{"NumberBurst", nullptr};
  // The sparks are running beforehand, so finding them stopped shows that the celebration did it.
  rig.hourHand->ParticlesEnable(true);
  EventManager::ActivityEvents().Celebrate("TellingTime");
  EXPECT_TRUE(clock->animator->GetBool("playSuccess"));
  auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  EXPECT_TRUE(sparks->isStopped());
  engine::Transform* burst = clock->transform()->Find("Burst (Clone)");
  ASSERT_NE(burst, nullptr);
  // The burst is a child of the clock, shifted by -0.1 along z in the clock's own space.
  EXPECT_EQ(burst->localPosition(), engine::Vector3(0.f, 0.f, -0.1f));

  clock->HighlightNumberByIndex(5);
  clock->PlaySuccess(5, false);
  // Playing the success effect also ends the number's highlight, and its burst hangs under the
  // number rather than under the clock.
  EXPECT_FALSE(Glowing(5));
  EXPECT_NE(clock->numbers[5]->transform()->Find("NumberBurst (Clone)"), nullptr);
}

TEST_F(ClockControlTest, PrintTimeWritesOneHighlightedLine) {
  Settle();
  clock->SetTime24(8, 7);
  clock->PrintTime("Check");
  // 8 * 3600 + 7 * 60 = 29220, and the minute is written as 7, not 07.
  EXPECT_TRUE(log->Contains("<color=cyan>Check | 8:7 [24h format] - Clocktime29220</color>"));
}

TEST_F(ClockControlTest, DisabledClockStopsListeningToTheHubs) {
  Settle();
  clock->SetEnabled(false);
  EventManager::ActivityEvents().TaskCompleted("TellingTime", nullptr, 10);
  EXPECT_FALSE(clock->animating);
  // With a duration of zero a listening clock would jump within the call, so the unchanged noon
  // shows that the request was not heard.
  EventManager::ClockEvents().GotoTime(6, 0, 0.f);
  EXPECT_FLOAT_EQ(clock->clockTime, 43200.f);
}

TEST_F(ClockControlTest, TheHandReadOutsFollowTheHandsAndAreRewrittenEveryFrame) {
  Settle();
  clock->SetTime24(7, 30);
  platform.RunFrames(1);
  EXPECT_EQ(clock->hourHand, "7:30");
  EXPECT_EQ(clock->minuteHand, "0:30");
  clock->hourHand = "overwritten";  // the same hands next frame still rewrite the text
  platform.RunFrames(1);
  EXPECT_EQ(clock->hourHand, "7:30");
}

// A hand turned a little at a time reads out every minute it turns into, forward and back,
// through a whole hour and to midnight.
TEST_F(ClockControlTest, TheReadOutsFollowATurningHandIntoEveryMinute) {
  Settle();
  struct Step {
    ClockHandControl* hand;
    float seconds;
    const char* text;
  };
  ClockHandControl* minutes = rig.minuteHand;
  ClockHandControl* hours = rig.hourHand;
  // Minutes are cut off, not rounded: 1859.9 seconds still read 0:30 and 1860 reads 0:31. The
  // steps go to both sides of such edges, so a read-out that is refreshed too late, in either
  // direction, is caught. A full turn starts again at 0:0.
  const Step steps[] = {
      {minutes, 1800.5f, "0:30"}, {minutes, 1830.f, "0:30"},  {minutes, 1859.9f, "0:30"},
      {minutes, 1860.f, "0:31"},  {minutes, 1859.9f, "0:30"}, {minutes, 3599.f, "0:59"},
      {minutes, 0.f, "0:0"},      {minutes, 61.f, "0:1"},     {hours, 25200.f, "7:0"},
      {hours, 28799.f, "7:59"},   {hours, 28800.f, "8:0"},    {hours, 28799.f, "7:59"},
      {hours, 43199.f, "11:59"},  {hours, 0.f, "0:0"},
  };
  for (const Step& s : steps) {
    // Only the hand is turned and the clock time stays as it was, so the text has to come from the
    // hand's own angle.
    s.hand->SetSeconds(s.seconds);
    platform.RunFrames(1);
    EXPECT_EQ(s.hand == minutes ? clock->minuteHand : clock->hourHand, s.text) << s.seconds;
  }
}
