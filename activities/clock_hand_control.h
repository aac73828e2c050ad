// One draggable clock hand.
#pragma once

#include "activities/time_period.h"
#include "engine/component.h"

class ClockHandControl : public engine::Component {
 public:
  TimePeriod HandType = TimePeriod::Seconds;  // the hand's kind (editor data)
};
