#include "activities/minutes_level.h"

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/full_rotation_helper.h"

namespace {

void StopFullTurnHint() {
  if (FullRotationHelper::Exists()) FullRotationHelper::Instance()->Stop();
}

}  // namespace

void MinutesLevel::OnStartHook() {
  SetActiveHand(TimePeriod::Minutes, false);
  SetMinutesNumberActive();
}

void MinutesLevel::OnDisableHook() { StopFullTurnHint(); }

void MinutesLevel::StartNextTaskHook() {
  TellingTimeTask* task = GetNextTask();
  if (!task) return;
  SetActiveHand(TimePeriod::Minutes, true);
  NextTaskEvent(task);
  if (numTasksCompleted == 0) ShowHelpingMinHand();
}

void MinutesLevel::ShowIndicator() {
  if (ClockControl* clock = clockControl.get(); clock && currentTask)
    clock->HighlightNumberByIndex(MinuteIndex(currentTask->Minutes));
}

void MinutesLevel::OnPositionSelectedHook(ClockHandControl* hand) {
  if (!currentTask || !hand || hand->HandType != TimePeriod::Minutes) return;
  if (!IsMinutesCorrect()) {
    WrongAnswer();
    return;
  }
  if (ClockControl* clock = clockControl.get())
    clock->SnapMinutes(currentTask->Minutes, RIGHT_ANSWER_SNAP_TIME);
  Invoke("OnRightAnswer", RIGHT_ANSWER_SNAP_TIME, &MinutesLevel::OnRightAnswer);
}

void MinutesLevel::OnRightAnswer() {
  StopFullTurnHint();
  if (ClockControl* clock = clockControl.get(); clock && currentTask)
    clock->PlaySuccess(MinuteIndex(currentTask->Minutes), true);
  TaskCompleted();
}
