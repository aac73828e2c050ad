// The telling-time clock: its time, its dials and its hands.
#pragma once

#include "core/events/hub_event.h"

class ClockHandControl;

class ClockEvents {
 public:
  HubEvent<float> UpdateTimeEvent;  // seconds of the day
  HubEvent<bool> EnableAMPMEvent;
  HubEvent<bool> EnableDigitalClockEvent;
  HubEvent<ClockHandControl*> HandTouchEvent;
  HubEvent<ClockHandControl*> HandReleasedEvent;
  HubEvent<ClockHandControl*> HandMovedTimeEvent;
  HubEvent<int, int, float> GotoTimeEvent;  // hours, minutes, move time in seconds

  // Every frame: no log line.
  void UpdateTime(float time);
  void EnableAMPM(bool enable);
  void EnableDigitalClock(bool enable);
  void HandTouch(ClockHandControl* hand);
  void HandReleased(ClockHandControl* hand);
  // Every frame of a drag: no log line.
  void HandMoved(ClockHandControl* hand);
  void GotoTime(int hours, int minutes, float moveTime);
};
