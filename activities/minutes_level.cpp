/*
 * Judges only the minute hand: a position selected with another hand is ignored, a wrong minute
 * goes to WrongAnswer, and a right one is snapped and then completed.
 */
#include "activities/minutes_level.h"

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"

void MinutesLevel::OnStartHook() {
  SetActiveHand(TimePeriod::Minutes, false);
  SetMinutesNumberActive();
}

void MinutesLevel::OnDisableHook() { StopFullTurnHint(); }

void MinutesLevel::StartNextTaskHook() { StartNextTaskWithHand(TimePeriod::Minutes); }

void MinutesLevel::ShowIndicator() { HighlightTargetNumber(TimePeriod::Minutes); }

void MinutesLevel::OnPositionSelectedHook(ClockHandControl* hand) {
  if (!currentTask || !hand || hand->HandType != TimePeriod::Minutes) return;
  if (!IsMinutesCorrect()) {
    WrongAnswer();
    return;
  }
  if (ClockControl* clock = clockControl.get())
    clock->SnapMinutes(currentTask->Minutes, RIGHT_ANSWER_SNAP_TIME);
  // Waits as long as the snap takes, so the burst comes when the hand stands on the exact minute;
  // without a clock the answer still completes.
  Invoke("OnRightAnswer", RIGHT_ANSWER_SNAP_TIME, &MinutesLevel::OnRightAnswer);
}

void MinutesLevel::OnRightAnswer() {
  StopFullTurnHint();
  BurstTargetAndComplete(TimePeriod::Minutes);
}
