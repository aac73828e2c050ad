// The child turns the minute hand to a minute; right within the level's minute margins.
#pragma once

#include "activities/telling_time_level.h"

class MinutesLevel : public TellingTimeLevel {
 public:
  void ShowIndicator() override;
  void ShowHelpingHand() override { ShowHelpingMinHand(); }
  void _OnPositionSelected(ClockHandControl* hand) override;
  void _StartNextTask() override;
  void OnRightAnswer();

 protected:
  void _OnStart() override;
  void _OnDisable() override;
};
