/*
 * Announces clock changes and hand input as hub events. UpdateTime and HandMoved raise without
 * logging, so they leave no trace in the log; the other methods log first.
 */
#include "core/events/clock_events.h"

#include <string>

#include "core/events/payload_readers.h"
#include "core/log_util.h"
#include "engine/text_format.h"

namespace {

// The hand is passed on without a null test, so PayloadReaders settles how a missing one reads.
std::string HandText(const ClockHandControl* hand) { return PayloadReaders::HandName(hand); }

}  // namespace

void ClockEvents::UpdateTime(float time) { UpdateTimeEvent.Raise(time); }

void ClockEvents::EnableAMPM(bool enable) {
  LogUtil::EventJoined("EnableAMPM ", engine::FormatBool(enable));
  EnableAMPMEvent.Raise(enable);
}

void ClockEvents::EnableDigitalClock(bool enable) {
  LogUtil::EventJoined("EnableDigitalClock ", engine::FormatBool(enable));
  EnableDigitalClockEvent.Raise(enable);
}

void ClockEvents::HandTouch(ClockHandControl* hand) {
  LogUtil::EventJoined("HandTouch ", HandText(hand));
  HandTouchEvent.Raise(hand);
}

void ClockEvents::HandReleased(ClockHandControl* hand) {
  LogUtil::EventJoined("HandReleased ", HandText(hand));
  HandReleasedEvent.Raise(hand);
}

void ClockEvents::HandMoved(ClockHandControl* hand) { HandMovedTimeEvent.Raise(hand); }

void ClockEvents::GotoTime(int hours, int minutes, float moveTime) {
  // Numbers are written without padding, so 9 hours and 5 minutes appear as 9 and :5. Neither
  // value is range-checked before the event.
  LogUtil::EventJoined("GotoTime ", std::to_string(hours), ":" + std::to_string(minutes),
                       " duration " + engine::FormatFloat(moveTime));
  GotoTimeEvent.Raise(hours, minutes, moveTime);
}
