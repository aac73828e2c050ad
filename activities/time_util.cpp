/*
 * Draws hours and minutes from five separate pools, each a shuffled copy of a fixed array that
 * shrinks as values are taken. Draws and removals both go through Filled, which refills a pool
 * only once it is empty, so a drawn value comes back only after its pool has run out. The pools
 * belong to one shared instance and do not affect each other: drawing 15 from the quarter pool
 * leaves it in the pool of all minutes.
 */
#include "activities/time_util.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/list_extensions.h"
#include "engine/world.h"

namespace {

template <size_t N>
std::vector<int>& Filled(std::vector<int>& pool, const std::array<int, N>& values) {
  // Values left from the last fill keep their order; refilling sooner would bring back values
  // already drawn.
  if (pool.empty()) {
    pool.assign(values.begin(), values.end());
    ListExtensions::Shuffle(pool);
  }
  return pool;
}

template <size_t N>
int Draw(std::vector<int>& pool, const std::array<int, N>& values) {
  Filled(pool, values);
  const int value = pool.front();
  pool.erase(pool.begin());
  return value;
}

// False means the value was already taken from this fill or is not in the array. Because an empty
// pool is filled first, removing 15 from an empty quarter pool leaves 30 and 45 for the next two
// draws.
template <size_t N>
bool Remove(std::vector<int>& pool, const std::array<int, N>& values, int value) {
  Filled(pool, values);
  auto it = std::find(pool.begin(), pool.end(), value);
  if (it == pool.end()) return false;
  pool.erase(it);
  return true;
}

}  // namespace

TimeUtil& TimeUtil::GetInstance() {
  static std::unique_ptr<TimeUtil> instance;
  // A new world is a new run: the pools start empty again.
  static const bool reset = (engine::World::AddResetHook([] { instance.reset(); }), true);
  (void)reset;
  // Also builds a fresh instance on the first call after a reset, so callers must not keep the
  // reference across worlds.
  if (!instance) instance.reset(new TimeUtil());
  return *instance;
}

int TimeUtil::GetHourFromPool() { return Draw(hoursPool, HOURS_ARRAY); }
int TimeUtil::GetAllMinutes() { return Draw(minutesPool, MINUTES_ARRAY); }
int TimeUtil::GetQuartersHalves() { return Draw(quarterHalfPool, QUARTER_HALF_ARRAY); }
int TimeUtil::GetMinutesToOnly() { return Draw(minutesToPool, MINUTES_TO_ONLY_ARRAY); }
int TimeUtil::GetMinutesPastOnly() { return Draw(minutesPastPool, MINUTES_PAST_ONLY_ARRAY); }

int TimeUtil::GetMinutesFromPool(MinuteSourceType type) {
  switch (type) {
    case MinuteSourceType::All:
      return GetAllMinutes();
    case MinuteSourceType::OClock:
      return 0;
    case MinuteSourceType::Halves:
      return 30;
    case MinuteSourceType::QuartersAndHalves:
      return GetQuartersHalves();
    case MinuteSourceType::QuarterPast:
      return 15;
    case MinuteSourceType::QuarterTo:
      return 45;
    case MinuteSourceType::ToOnly:
      return GetMinutesToOnly();
    case MinuteSourceType::PastOnly:
      return GetMinutesPastOnly();
  }
  // Reached only by a number cast to the enum that matches no case.
  return 0;
}

bool TimeUtil::RemoveHourFromPool(int hour) { return Remove(hoursPool, HOURS_ARRAY, hour); }
bool TimeUtil::RemoveQuarterHalfFromPool(int quarterHalf) {
  return Remove(quarterHalfPool, QUARTER_HALF_ARRAY, quarterHalf);
}
bool TimeUtil::RemoveMinutesToFromPool(int minutes) {
  return Remove(minutesToPool, MINUTES_TO_ONLY_ARRAY, minutes);
}
bool TimeUtil::RemoveMinutesPastFromPool(int minutes) {
  return Remove(minutesPastPool, MINUTES_PAST_ONLY_ARRAY, minutes);
}
bool TimeUtil::RemoveMinutesFromPool(int minutes) {
  return Remove(minutesPool, MINUTES_ARRAY, minutes);
}

// The second remainder keeps a negative hour in range. In the 24-hour form 23 gives 24 % 24 = 0;
// otherwise 11 gives 12 % 12 = 0, returned as 12, and 12 gives 13 % 12 = 1.
int TimeUtil::HourPlusOne(int hour, bool use24Format) {
  if (use24Format) return ((hour + 1) % 24 + 24) % 24;
  const int next = ((hour + 1) % 12 + 12) % 12;
  return next == 0 ? 12 : next;
}

std::string TimeUtil::MinuteSourceTypeName(MinuteSourceType type) {
  switch (type) {
    case MinuteSourceType::All:
      return "All";
    case MinuteSourceType::OClock:
      return "OClock";
    case MinuteSourceType::Halves:
      return "Halves";
    case MinuteSourceType::QuartersAndHalves:
      return "QuartersAndHalves";
    case MinuteSourceType::QuarterPast:
      return "QuarterPast";
    case MinuteSourceType::QuarterTo:
      return "QuarterTo";
    case MinuteSourceType::ToOnly:
      return "ToOnly";
    case MinuteSourceType::PastOnly:
      return "PastOnly";
  }
  return std::to_string(static_cast<int>(type));
}
