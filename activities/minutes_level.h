// The child turns the minute hand to a minute; right within the level's minute margins.
#pragma once

#include "activities/telling_time_level.h"

class MinutesLevel : public TellingTimeLevel {
 public:
  bool IsMinutesOnly() const override { return true; }
  void ShowIndicator() override;
  void ShowHelpingHand() override { ShowHelpingMinHand(); }
  void OnPositionSelectedHook(ClockHandControl* hand) override;
  void StartNextTaskHook() override;
  void OnRightAnswer();

 protected:
  void OnStartHook() override;
  void OnDisableHook() override;
};
