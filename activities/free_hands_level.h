// The child turns both hands freely; the hour and the minute are judged together.
#pragma once

#include "activities/telling_time_level.h"

class FreeHandsLevel : public TellingTimeLevel {
 public:
  bool playerControlling = false;  // answers are judged only once the first task started

  void ShowIndicator() override;
  void OnPositionSelectedHook(ClockHandControl* hand) override;
  void StartNextTaskHook() override;
  bool CheckAnswer(ClockHandControl* hand);
  void OnRightAnswer();

 protected:
  void OnStartHook() override;
};
