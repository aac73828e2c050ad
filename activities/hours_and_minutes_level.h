// Two steps per task: the child sets the hour (a wrong hour is simply not accepted), then the
// minutes, which are judged with the hour.
#pragma once

#include "activities/telling_time_level.h"

class HoursAndMinutesLevel : public TellingTimeLevel {
 public:
  bool changingHours = true;  // the task is in its hour step
  bool hasShownReturnToHourHelp = false;

  bool ChangingHours() const { return changingHours; }
  InstructionPart CurrentInstructionPart() const override {
    return changingHours ? InstructionPart::HourStep : InstructionPart::MinuteStep;
  }

  void ShowIndicator() override;
  void ShowHelpingHand() override;
  void OnPositionSelectedHook(ClockHandControl* hand) override;
  void OnHandMoved(ClockHandControl* hand) override;
  void StartNextTaskHook() override;
  void CheckIndicatorColor() override;
  void ShowHelpingMinHand() override;

  void OnRightAnswer();
  // The minute step.
  void StartSubTask();
  void GoBackToHours();
  void CheckHourAnswer(ClockHandControl* hourHand);
  void CheckMinutesAnswer();
  // Moves the clock to the task's hour at minute 0 over `hourSnapTime`.
  void SnapHourHand(float hourSnapTime, bool use24Format);
  void CheckShowReturnToHourIndicator();
  void SetEnabledReturnToHourIndicator(bool doEnable, bool doClockwise);

 protected:
  void OnStartHook() override;
  void OnDisableHook() override;

 private:
  // The 24-hour reading when the level uses the a.m./p.m. or the 24-hour reading.
  bool Reading24() const { return useAMPM || use24hFormat; }
  void SetMinuteZeroLock(bool on);
};
