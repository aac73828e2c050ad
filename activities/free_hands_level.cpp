/*
 * Runs tasks in which both hands turn freely and each chosen position is judged as a whole. A
 * right answer snaps the minute hand to the task's minutes, and the task completes once the snap
 * time has passed.
 */
#include "activities/free_hands_level.h"

#include "activities/clock_control.h"
#include "engine/log.h"

void FreeHandsLevel::OnStartHook() {
  SetHoursNumbersActive();
  SetBothHandsActive(false);
}

void FreeHandsLevel::StartNextTaskHook() {
  TellingTimeTask* task = GetNextTask();
  if (!task) return;
  // The hour is changed in the task itself, so whoever reads the task later sees 3 for 15 and 0
  // for 12.
  const TellingTimeLevel* reading = ReadingLevel();
  // On the 12-hour dial the 12 is hour 0.
  if (!reading->use24hFormat && !reading->useAMPM && task->Hours > 11) task->Hours -= 12;
  playerControlling = true;
  SetBothHandsActive(true);
  NextTaskEvent(task);
}

void FreeHandsLevel::ShowIndicator() {
  if (ClockControl* clock = clockControl.get(); clock && currentTask)
    clock->HighlightNumberByIndex(HourIndex(currentTask->Hours), MinuteIndex(currentTask->Minutes));
}

void FreeHandsLevel::OnPositionSelectedHook(ClockHandControl* hand) {
  if (!currentTask) return;
  if (!CheckAnswer(hand)) {
    WrongAnswer();
    return;
  }
  if (ClockControl* clock = clockControl.get())
    clock->SnapMinutes(currentTask->Minutes, RIGHT_ANSWER_SNAP_TIME);
  // Waits as long as the snap takes, so the success effects don't start before it.
  Invoke("OnRightAnswer", RIGHT_ANSWER_SNAP_TIME, &FreeHandsLevel::OnRightAnswer);
}

bool FreeHandsLevel::CheckAnswer(ClockHandControl*) {
  if (!playerControlling || !currentTask) return false;
  engine::Log::Notice("**** Chosen hour " + std::to_string(GetCurrentHours(TaskUses24Reading())) +
                      " -- currentTask.Hours " + std::to_string(currentTask->Hours));
  return IsHoursAndMinutesCorrect();
}

void FreeHandsLevel::OnRightAnswer() {
  // The task is tested again because this runs after a delay; without it only the effects are
  // skipped.
  if (ClockControl* clock = clockControl.get(); clock && currentTask) {
    clock->PlaySuccess(HourIndex(currentTask->Hours), true);
    clock->PlaySuccess(MinuteIndex(currentTask->Minutes), true);
  }
  TaskCompleted();
}
