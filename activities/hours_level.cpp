/*
 * Judges a task with a single hand: a selected position is turned into an hour by ChosenHour(),
 * compared with the task, and the verdict is delivered once the clock has had time to snap to the
 * full hour.
 */
#include "activities/hours_level.h"

#include <cmath>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/clock_util.h"

void HoursLevel::OnStartHook() {
  SetActiveHand(TimePeriod::Hours, false);
  SetHoursNumbersActiveExclusively();
}

void HoursLevel::StartNextTaskHook() { StartNextTaskWithHand(TimePeriod::Hours); }

void HoursLevel::ShowIndicator() { HighlightTargetNumber(TimePeriod::Hours); }

int HoursLevel::ChosenHour(ClockHandControl* hand) const {
  if (useAMPM || use24hFormat) {
    // The half of the day comes from the clock: its time to the nearest hour.
    const ClockControl* clock = clockControl.get();
    const float t = ClockUtil::SecondsToClockSeconds(clock ? clock->GetClockTime() : 0.f);
    // 13:40 is 49200 s, or 13.67 hours, and gives 14; 23:40 rounds to 24, which the remainder
    // turns into 0.
    return static_cast<int>(std::lround(t / 3600.f)) % 24;
  }
  const int n = hand ? hand->NearestClockNumber() : 0;
  return n == 0 ? 12 : n;
}

void HoursLevel::OnPositionSelectedHook(ClockHandControl* hand) {
  if (!currentTask || !hand || hand->HandType != TimePeriod::Hours) return;
  // Read before SnapMinutes() below moves the clock, since the 24-hour readings take the answer
  // from the clock's time.
  const int chosen = ChosenHour(hand);
  if (ClockControl* clock = clockControl.get()) clock->SnapMinutes(0, RIGHT_ANSWER_SNAP_TIME);
  int target = currentTask->Hours;
  // ChosenHour() answers 12, not 0, on this reading, so a task hour of 0 must become 12 to match.
  if (!(useAMPM || use24hFormat) && target % 12 == 0) target = 12;
  if (chosen == target)
    Invoke("DelayedRightAnswer", RIGHT_ANSWER_SNAP_TIME, &HoursLevel::DelayedRightAnswer);
  else
    Invoke("WrongAnswer", RIGHT_ANSWER_SNAP_TIME, &TellingTimeLevel::WrongAnswer);
}

void HoursLevel::DelayedRightAnswer() { BurstTargetAndComplete(TimePeriod::Hours); }
