#include "activities/clock_util.h"

#include <cmath>

namespace {

// value - length * floor(value / length), clamped to [0, length].
double Reduce(double value, double length) {
  const double r = value - length * std::floor(value / length);
  return r < 0.0 ? 0.0 : (r > length ? length : r);
}

}  // namespace

float ClockUtil::SecondsToClockSeconds(float t) {
  return static_cast<float>(Reduce(t, SECONDS_IN_DAY));
}

int ClockUtil::GetHour24(float t) {
  int h = static_cast<int>(std::floor(SecondsToClockSeconds(t) / 3600.0));
  // R(t) may be exactly one day (the clamp); that is midnight again.
  return h >= 24 ? 0 : h;
}

int ClockUtil::SecondsToClockHours(float t, bool use24Format) {
  const int h = GetHour24(t);
  if (use24Format) return h;
  const int h12 = h % 12;
  return h12 == 0 ? 12 : h12;
}

int ClockUtil::SecondsToClockMinutes(float t) {
  const double minutes = SecondsToClockSeconds(t) / 60.0;
  int m = static_cast<int>(Reduce(minutes, 60.0));
  return m >= 60 ? 0 : m;
}

bool ClockUtil::InsideInterval(int hour, int min, int fromH, int fromM, int toH, int toM) {
  if (hour < fromH || hour > toH) return false;
  if (hour == fromH && min < fromM) return false;
  return !(hour == toH && min > toM);
}

bool ClockUtil::IsOnInterval(int hour, int min, int fromH, int fromM, int toH, int toM) {
  if (fromH <= toH) return InsideInterval(hour, min, fromH, fromM, toH, toM);
  return InsideInterval(hour, min, fromH, fromM, 23, 59) ||
         InsideInterval(hour, min, 0, 0, toH, toM);
}

void ClockUtil::SetTime(std::string& t1, std::string& t2, int time) {
  const std::string text = std::to_string(time);
  if (text.size() == 1) {
    t1.assign(1, '0');
    t2 = text;
    return;
  }
  t1 = text.substr(0, 1);
  t2 = text.substr(1, 1);
}
