// Helpers on a clock time in seconds. Clock time is a running total that is not kept within one
// day, so every reader reduces it first: R(t) = t - 86400 * floor(t / 86400), clamped to
// [0, 86400].
#pragma once

#include <string>

class ClockUtil {
 public:
  static constexpr float SECONDS_IN_DAY = 86400.f;

  // R(t).
  static float SecondsToClockSeconds(float t);
  // The hour of the day, 0 to 23 with use24Format; otherwise 1 to 12 (0 shows as 12).
  static int SecondsToClockHours(float t, bool use24Format);
  static int GetHour24(float t);
  // The minute within the hour, 0 to 59.
  static int SecondsToClockMinutes(float t);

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

  // Two one-character texts of a number: 7 -> "0","7"; 23 -> "2","3"; 123 -> "1","2".
  static void SetTime(std::string& t1, std::string& t2, int time);
};
