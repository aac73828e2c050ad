// The child turns both hands freely; the hour and the minute are judged together.
#pragma once

#include "activities/telling_time_level.h"

class FreeHandsLevel : public TellingTimeLevel {
 public:
  bool playerControlling = false;  // answers are judged only once the first task started

  void ShowIndicator() override;
  void _OnPositionSelected(ClockHandControl* hand) override;
  void _StartNextTask() override;
  bool CheckAnswer(ClockHandControl* hand);
  void OnRightAnswer();

 protected:
  void _OnStart() override;
};
