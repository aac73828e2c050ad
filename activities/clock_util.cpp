#include "activities/clock_util.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

// value - length * floor(value / length), clamped to [0, length].
double Reduce(double value, double length) {
  const double r = value - length * std::floor(value / length);
  return r < 0.0 ? 0.0 : (r > length ? length : r);
}

bool IsChar(const std::string& text, char c) { return text.size() == 1 && text[0] == c; }

// Writes one character into `text` unless it already is exactly that.
void AssignChar(std::string& text, char c) {
  if (!IsChar(text, c)) text.assign(1, c);
}

}  // namespace

float ClockUtil::WorkOutSeconds(float t) {
  return lastSeconds_.Keep(t, static_cast<float>(Reduce(t, SECONDS_IN_DAY)));
}

int ClockUtil::WorkOutHour(float t) {
  int h = static_cast<int>(std::floor(SecondsToClockSeconds(t) / 3600.0));
  // R(t) may be exactly one day (the clamp); that is midnight again.
  return lastHour_.Keep(t, h >= 24 ? 0 : h);
}

ClockUtil::MinuteSpan ClockUtil::MinuteAround(float t) {
  if (!(t > 0.f && t < SECONDS_IN_DAY)) return {};
  // On the first day t is its own reduction, and its hour and minute are the floors of t / 3600
  // and t / 60 (mod 60), which change only at whole minutes: the float quotient of a float just
  // below one cannot round up to it.
  const float from = 60.f * static_cast<float>(GetHour24(t) * 60 + SecondsToClockMinutes(t));
  const MinuteSpan span{from, from + 60.f};
  return span.Holds(t) ? span : MinuteSpan{};
}

int ClockUtil::SecondsToClockHours(float t, bool use24Format) {
  const int h = GetHour24(t);
  if (use24Format) return h;
  const int h12 = h % 12;
  return h12 == 0 ? 12 : h12;
}

int ClockUtil::WorkOutMinute(float t) {
  const double minutes = SecondsToClockSeconds(t) / 60.0;
  int m = static_cast<int>(Reduce(minutes, 60.0));
  return lastMinute_.Keep(t, m >= 60 ? 0 : m);
}

namespace {

// The first minute of the day at or after the hour and minute (1440: none). Hours and minutes
// outside the clock's ranges come from the editor and may be any int.
int FirstMinuteFrom(int hour, int minute) {
  if (hour < 0) return 0;
  if (hour > 23) return 1440;
  if (minute < 0) return hour * 60;
  if (minute > 59) return (hour + 1) * 60;
  return hour * 60 + minute;
}

}  // namespace

ClockUtil::IntervalEdges ClockUtil::EdgesOfInterval(int fromH, int fromM, int toH, int toM) {
  // Both ends compare the hour first, then the minute, so on the clock's hours (0-23) and
  // minutes (0-59) a window's inside is a run of minutes of the day. The minute after its last
  // is the first one past the end: past (toH, toM) is from (toH, toM + 1) on.
  const int afterLast = toM == INT_MAX ? FirstMinuteFrom(toH + (toH < INT_MAX ? 1 : 0), 0)
                                       : FirstMinuteFrom(toH, toM + 1);
  // A window past midnight is the run from its start to the end of the day and the one from
  // midnight to its end: the same two edges.
  return {FirstMinuteFrom(fromH, fromM), afterLast};
}

void ClockUtil::SetTime(std::string& t1, std::string& t2, int time) {
  // The clock's hours and minutes, shown every frame by the digital clock: their digits straight.
  if (time >= 0 && time < 100) {
    const char tens = static_cast<char>('0' + time / 10);
    const char units = static_cast<char>('0' + time % 10);
    if (IsChar(t1, tens) && IsChar(t2, units)) return;  // as shown last frame
    AssignChar(t1, tens);
    AssignChar(t2, units);
    return;
  }
  // The decimal text of any other int, as std::to_string writes it, built in place.
  char text[16];
  const char* end = std::to_chars(text, text + sizeof text, time).ptr;
  if (end - text == 1) {
    AssignChar(t1, '0');
    AssignChar(t2, text[0]);
    return;
  }
  AssignChar(t1, text[0]);
  AssignChar(t2, text[1]);
}
