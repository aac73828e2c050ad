// Helpers on a clock time in seconds. Clock time is a running total that is not kept within one
// day, so every reader reduces it first: R(t) = t - 86400 * floor(t / 86400), clamped to
// [0, 86400].
#pragma once

#include <string>

#include "engine/same_bits.h"

// One answer of a function of a time, with the time's bits it was worked out for.
template <class Answer>
struct RememberedTimeAnswer {
  bool Has(float t) const { return known && engine::SameBits(t, time); }
  Answer Keep(float t, Answer value) {
    time = t;
    answer = value;
    known = true;
    return value;
  }
  float time = 0.f;
  Answer answer{};
  bool known = false;
};

class ClockUtil {
 public:
  static constexpr float SECONDS_IN_DAY = 86400.f;

  // Every listener of the clock asks for the same time each frame: the last answer of each of
  // these is kept, and looked at without a call.
  // R(t).
  static float SecondsToClockSeconds(float t) {
    return lastSeconds_.Has(t) ? lastSeconds_.answer : WorkOutSeconds(t);
  }
  // The hour of the day, 0 to 23 with use24Format; otherwise 1 to 12 (0 shows as 12).
  static int SecondsToClockHours(float t, bool use24Format);
  static int GetHour24(float t) { return lastHour_.Has(t) ? lastHour_.answer : WorkOutHour(t); }
  // The minute within the hour, 0 to 59.
  static int SecondsToClockMinutes(float t) {
    return lastMinute_.Has(t) ? lastMinute_.answer : WorkOutMinute(t);
  }

  // The seconds around a time in which GetHour24 and SecondsToClockMinutes answer as for it:
  // its whole minute for a time within the first day (0 < t < one day), where the reduction
  // changes nothing; empty for any other time.
  struct MinuteSpan {
    float from = 0.f, to = 0.f;
    bool Holds(float t) const { return t >= from && t < to; }
  };
  static MinuteSpan MinuteAround(float t);

  // Both ends included; a window is read within one day (fromH <= toH).
  static bool InsideInterval(int hour, int min, int fromH, int fromM, int toH, int toM) {
    if (hour < fromH || hour > toH) return false;
    if (hour == fromH && min < fromM) return false;
    return !(hour == toH && min > toM);
  }
  // As InsideInterval, but a window whose end hour is before its start hour passes midnight.
  // Asked every frame by the room's scenery for each of its windows.
  static bool IsOnInterval(int hour, int min, int fromH, int fromM, int toH, int toM) {
    if (fromH <= toH) return InsideInterval(hour, min, fromH, fromM, toH, toM);
    return InsideInterval(hour, min, fromH, fromM, 23, 59) ||
           InsideInterval(hour, min, 0, 0, toH, toM);
  }

  // The minutes of the day (hour * 60 + minute) at which IsOnInterval's answer for a window can
  // differ from the minute before: its first minute and the one after its last (0 to 1440; an
  // edge of 0 or 1440 changes nothing). Between edges the answer stands.
  struct IntervalEdges {
    int first, afterLast;
  };
  static IntervalEdges EdgesOfInterval(int fromH, int fromM, int toH, int toM);

  // Two one-character texts of a number: 7 -> "0","7"; 23 -> "2","3"; 123 -> "1","2".
  static void SetTime(std::string& t1, std::string& t2, int time);

 private:
  static float WorkOutSeconds(float t);
  static int WorkOutHour(float t);
  static int WorkOutMinute(float t);
  static constinit inline thread_local RememberedTimeAnswer<float> lastSeconds_{};
  static constinit inline thread_local RememberedTimeAnswer<int> lastHour_{};
  static constinit inline thread_local RememberedTimeAnswer<int> lastMinute_{};
};
