/*
 * Runs each task in two steps told apart by changingHours. StartNextTaskHook() opens the hour
 * step, and OnPositionSelectedHook() sends a selected position to CheckHourAnswer() or
 * CheckMinutesAnswer() according to that flag. A right hour leads, after a delay, to
 * StartSubTask() and the minute step, or straight to OnRightAnswer() when the task has no minutes.
 * Moving the minute hand can lose the hour again; a wrong answer that leaves it lost goes through
 * GoBackToHours() to the hour step.
 */
#include "activities/hours_and_minutes_level.h"

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/full_rotation_helper.h"
#include "engine/log.h"

void HoursAndMinutesLevel::OnStartHook() {
  SetBothHandsActive(false);
  SetHoursNumbersActive();
}

// doZeroLock is kept on the clock's minute hand, not in this level, so a level disabled during its
// minute step has to clear it or the hand would keep the flag.
void HoursAndMinutesLevel::OnDisableHook() { SetMinuteZeroLock(false); }

void HoursAndMinutesLevel::SetMinuteZeroLock(bool on) {
  if (ClockControl* clock = clockControl.get())
    if (ClockHandControl* minuteHand = clock->GetHand(TimePeriod::Minutes))
      minuteHand->doZeroLock = on;
}

void HoursAndMinutesLevel::StartNextTaskHook() {
  changingHours = true;
  hasShownReturnToHourHelp = false;
  TellingTimeTask* task = GetNextTask();
  if (!task) return;
  // The task before this one may have ended in its minute step, which leaves the lock on.
  SetMinuteZeroLock(false);
  SetActiveHand(TimePeriod::Hours, true);
  NextTaskEvent(task);
  if (numTasksCompleted == 0) ShowHelpingHourHand();
}

void HoursAndMinutesLevel::ShowIndicator() { HighlightTargetNumber(TimePeriod::Hours); }

void HoursAndMinutesLevel::ShowHelpingHand() {
  if (changingHours)
    ShowHelpingHourHand();
  else
    ShowHelpingMinHand();
}

void HoursAndMinutesLevel::ShowHelpingMinHand() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask || !FullRotationHelper::Instance()) return;
  const TellingTimeLevel* reading = ReadingLevel();
  FullRotationHelper::Instance()->Play(clock->GetHand(TimePeriod::Minutes),
                                       clock->GetHand(TimePeriod::Hours), currentTask->Hours,
                                       currentTask->Minutes, reading->use24hFormat);
}

// In the hour step a position chosen with the other hand counts as a wrong answer; in the minute
// step one chosen with the hour hand is ignored.
void HoursAndMinutesLevel::OnPositionSelectedHook(ClockHandControl* hand) {
  if (!hand) return;
  if (changingHours) {
    if (hand->HandType == TimePeriod::Hours)
      CheckHourAnswer(hand);
    else
      WrongAnswer();
    return;
  }
  if (hand->HandType == TimePeriod::Minutes) CheckMinutesAnswer();
}

void HoursAndMinutesLevel::CheckHourAnswer(ClockHandControl*) {
  if (!currentTask) return;
  const bool reading = Reading24();
  engine::Log::Notice("Selected hour = " + std::to_string(GetCurrentHours(reading)));
  if (!IsHoursCorrect(reading, hourBeforeMarginSecs)) return;
  SetBothHandsControlable(false);
  // A 3:20 task goes on to its minute step, while a 3:00 task is complete with the hour. Both
  // calls wait 1 second, the time given to the snap at the end, so the next step does not cut into
  // it.
  if (currentTask->Minutes != 0) {
    if (ClockControl* clock = clockControl.get())
      clock->PlaySuccess(HourIndex(currentTask->Hours), false);
    Invoke("StartSubTask", 1.f, &HoursAndMinutesLevel::StartSubTask);
  } else {
    Invoke("OnRightAnswer", 1.f, &HoursAndMinutesLevel::OnRightAnswer);
  }
  SnapHourHand(1.f, reading);
}

void HoursAndMinutesLevel::SnapHourHand(float hourSnapTime, bool use24Format) {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  // With a task hour of 3 on the 12-hour reading, a clock at hour 15 goes to 15:00 and a clock at
  // hour 3 goes to 3:00.
  int hours = currentTask->Hours;
  // On the 12-hour reading stay in the afternoon when the clock is there.
  if (!use24Format && clock->GetHour24() >= 13) hours += 12;
  clock->GotoTime24(hours, 0, hourSnapTime);
}

void HoursAndMinutesLevel::StartSubTask() {
  changingHours = false;
  hasShownReturnToHourHelp = false;
  SetActiveHand(TimePeriod::Minutes, true);
  SetMinuteZeroLock(true);
  SetMinutesNumberActive();
  if (!currentTask) return;
  const TellingTimeSublevel* sub = currentTask->sublevel();
  if (sub && sub->displayIndicator)
    if (ClockControl* clock = clockControl.get())
      clock->HighlightNumberByIndex(MinuteIndex(currentTask->Minutes));
  // The same task is announced a second time. changingHours must be false by now, because
  // CurrentInstructionPart() derives MinuteStep from it.
  NextTaskEvent(currentTask.get());
  if (numTasksCompleted == 0) ShowHelpingMinHand();
}

void HoursAndMinutesLevel::CheckMinutesAnswer() {
  if (!currentTask) return;
  const bool reading = Reading24();
  engine::Log::Notice("'Hour' after selecting minutes = " +
                      std::to_string(GetCurrentHours(reading)));
  if (IsHoursAndMinutesCorrect()) {
    SetEnabledReturnToHourIndicator(false, false);
    engine::Log::Notice("'CurrentMinutes' " + std::to_string(GetCurrentMinutes()));
    if (ClockControl* clock = clockControl.get())
      clock->SnapMinutes(currentTask->Minutes, RIGHT_ANSWER_SNAP_TIME);
    Invoke("OnRightAnswer", RIGHT_ANSWER_SNAP_TIME, &HoursAndMinutesLevel::OnRightAnswer);
    return;
  }
  // Comes before the tests below because they read the state after it: the wrong-answer count, the
  // restart flag and currentTask, which is checked for null again.
  WrongAnswer();
  // The sixth wrong answer hands the task over to the drop or the restart, which keep both
  // hands still until the task is played again.
  if (WrongAnswers() >= MAX_WRONG_ANSWERS || restarting) return;
  // The minute hand has carried the hour away: set the hour again.
  if (currentTask && !IsHoursCorrect(reading, 0)) GoBackToHours();
}

void HoursAndMinutesLevel::GoBackToHours() {
  // Besides stopping the helper, this highlights the minute number when the sublevel shows
  // indicators, so it has to run before the hour number is highlighted below.
  SetEnabledReturnToHourIndicator(false, false);
  SetActiveHand(TimePeriod::Hours, true);
  SetHoursNumbersActive();
  SetMinuteZeroLock(false);
  changingHours = true;
  hasShownReturnToHourHelp = false;
  if (currentTask) {
    const TellingTimeSublevel* sub = currentTask->sublevel();
    if (sub && sub->displayIndicator)
      if (ClockControl* clock = clockControl.get())
        clock->HighlightNumberByIndex(HourIndex(currentTask->Hours));
  }
  // Needs changingHours already set, so that the base class's colouring is used and not the minute
  // step's.
  CheckIndicatorColor();
}

void HoursAndMinutesLevel::OnHandMoved(ClockHandControl* hand) {
  TellingTimeLevel::OnHandMoved(hand);
  if (!changingHours) CheckShowReturnToHourIndicator();
}

void HoursAndMinutesLevel::CheckShowReturnToHourIndicator() {
  if (!currentTask) return;
  const bool hourLost = !IsHoursCorrect(Reading24(), 0);
  // Once the helper has played, the flag keeps the help enabled even if the hour comes right
  // again, until a new step clears it.
  SetEnabledReturnToHourIndicator(hasShownReturnToHourHelp || hourLost, true);
}

void HoursAndMinutesLevel::SetEnabledReturnToHourIndicator(bool doEnable, bool) {
  ClockControl* clock = clockControl.get();
  if (doEnable) {
    FullRotationHelper* helper = FullRotationHelper::Instance();
    // Hand moves can repeat this request, so a demonstration already playing is left to run. The
    // flag is set only when one is started.
    if (helper && !helper->isPlaying() && clock && currentTask) {
      hasShownReturnToHourHelp = true;
      helper->Play(clock->GetHand(TimePeriod::Minutes), clock->GetHand(TimePeriod::Hours),
                   currentTask->Hours, currentTask->Minutes, ReadingLevel()->use24hFormat);
    }
    if (clock) clock->StopAllGlows();
    return;
  }
  if (FullRotationHelper::Exists() && FullRotationHelper::Instance()->isPlaying())
    FullRotationHelper::Instance()->Stop();
  if (!currentTask) return;
  const TellingTimeSublevel* sub = currentTask->sublevel();
  if (sub && sub->displayIndicator && clock)
    clock->HighlightNumberByIndex(MinuteIndex(currentTask->Minutes));
}

void HoursAndMinutesLevel::CheckIndicatorColor() {
  if (changingHours) {
    TellingTimeLevel::CheckIndicatorColor();
    return;
  }
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  // In the minute step the colouring covers both target numbers and depends on whether the hour
  // still holds, with no margin.
  clock->SetIndicatorsColoredByIndex(IsHoursCorrect(Reading24(), 0), HourIndex(currentTask->Hours),
                                     MinuteIndex(currentTask->Minutes));
}

// Reached from the minute step and, for o'clock tasks, directly from the hour step.
void HoursAndMinutesLevel::OnRightAnswer() {
  ClockControl* clock = clockControl.get();
  if (clock) clock->SetHandControlable(TimePeriod::Minutes, false);
  if (clock && currentTask) clock->PlaySuccess(MinuteIndex(currentTask->Minutes), true);
  TaskCompleted();
  SetHoursNumbersActive();
  if (clock) {
    clock->SetHandFaded(TimePeriod::Hours, false);
    clock->SetHandFaded(TimePeriod::Minutes, false);
  }
}
