// The child turns the hour hand to an o'clock time; the hand's nearest number is the answer.
#pragma once

#include "activities/telling_time_level.h"

class HoursLevel : public TellingTimeLevel {
 public:
  bool IsOnTheHourOnly() const override { return true; }
  // The indicators sit between the hour numbers.
  float IndicatorsAngle() const override { return -15.f; }
  void ShowIndicator() override;
  void ShowHelpingHand() override { ShowHelpingHourHand(); }
  void OnPositionSelectedHook(ClockHandControl* hand) override;
  void StartNextTaskHook() override;
  // The right answer after the snap: the hour bursts with coins, then the task is done.
  void DelayedRightAnswer();

  // The number the hour hand rests on, in the level's own reading (0-23 on the 24-hour and
  // a.m./p.m. readings, 1-12 otherwise).
  int ChosenHour(ClockHandControl* hand) const;

 protected:
  void OnStartHook() override;
};
