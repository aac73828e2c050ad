// Shuffled pools of hours and minutes for generated telling-time tasks: within one fill of a
// pool no value repeats; an empty pool is refilled and reshuffled before it is read or changed.
// One instance for the run (a new world starts a new one).
#pragma once

#include <array>
#include <string>
#include <vector>

class TimeUtil {
 public:
  // Which half of the clock's number ring: the hour or the minute numbers.
  enum class TimeType { HOUR = 0, MINUTE = 1 };

  // Where a level's task minutes come from.
  enum class MinuteSourceType {
    All = 0,
    OClock = 1,
    Halves = 2,
    QuartersAndHalves = 3,
    QuarterPast = 4,
    QuarterTo = 5,
    ToOnly = 6,
    PastOnly = 7,
  };

  static constexpr std::array<int, 12> HOURS_ARRAY = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  static constexpr std::array<int, 12> MINUTES_ARRAY = {0,  5,  10, 15, 20, 25,
                                                        30, 35, 40, 45, 50, 55};
  static constexpr std::array<int, 3> QUARTER_HALF_ARRAY = {15, 30, 45};
  static constexpr std::array<int, 4> MINUTES_TO_ONLY_ARRAY = {55, 50, 45, 40};
  static constexpr std::array<int, 5> MINUTES_PAST_ONLY_ARRAY = {5, 10, 15, 20, 25};

  static TimeUtil& GetInstance();

  int GetHourFromPool();
  // By source: a pool draw for All, QuartersAndHalves, ToOnly and PastOnly; a fixed minute for
  // the others; 0 for a value that names no source.
  int GetMinutesFromPool(MinuteSourceType type);
  int GetAllMinutes();
  int GetQuartersHalves();
  int GetMinutesToOnly();
  int GetMinutesPastOnly();

  // Each takes the first occurrence of the value out of its pool; true when one was removed.
  bool RemoveHourFromPool(int hour);
  bool RemoveQuarterHalfFromPool(int quarterHalf);
  bool RemoveMinutesToFromPool(int minutes);
  bool RemoveMinutesPastFromPool(int minutes);
  bool RemoveMinutesFromPool(int minutes);

  // The hour after `hour`: 0-23 in the 24-hour form, 1-12 otherwise.
  static int HourPlusOne(int hour, bool use24Format);

  // The member's name ("All", "OClock", ...), as the debug page shows it; the number for a
  // value that names no member.
  static std::string MinuteSourceTypeName(MinuteSourceType type);

  std::vector<int> hoursPool;
  std::vector<int> minutesPool;
  std::vector<int> quarterHalfPool;
  std::vector<int> minutesToPool;
  std::vector<int> minutesPastPool;

 private:
  TimeUtil() = default;
};
