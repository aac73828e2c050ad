/*
 * Checks the pools that hand out hours and minutes at random without repeats until a pool runs
 * empty, and the step to the next hour. The pools sit on the instance from GetInstance and start
 * empty with a new engine::World, so the pool tests make a world before they ask for the instance.
 * Draws and removals take from the same pools, which lets the pool sizes show which calls took a
 * value.
 */
#include "activities/time_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "engine/random.h"
#include "engine/world.h"

namespace {

template <class Draw>
std::vector<int> DrawN(int n, Draw draw) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(draw());
  return out;
}

// A multiset drops the order but keeps how often a value occurs, so the comparison also holds for
// an array that lists a value twice.
template <class Array>
std::multiset<int> AsSet(const Array& a) {
  return std::multiset<int>(a.begin(), a.end());
}

}  // namespace

TEST(TimeUtil, PoolsRepeatAValueOnlyAfterEveryValueWasUsed) {
  engine::World world;
  engine::Random::Seed(7);
  TimeUtil& pools = TimeUtil::GetInstance();
  struct Pool {
    std::function<int()> draw;
    std::multiset<int> values;
  };
  const Pool cases[] = {
      {[&] { return pools.GetHourFromPool(); }, AsSet(TimeUtil::HOURS_ARRAY)},
      {[&] { return pools.GetAllMinutes(); }, AsSet(TimeUtil::MINUTES_ARRAY)},
      {[&] { return pools.GetQuartersHalves(); }, AsSet(TimeUtil::QUARTER_HALF_ARRAY)},
      {[&] { return pools.GetMinutesToOnly(); }, AsSet(TimeUtil::MINUTES_TO_ONLY_ARRAY)},
      {[&] { return pools.GetMinutesPastOnly(); }, AsSet(TimeUtil::MINUTES_PAST_ONLY_ARRAY)},
  };
  for (const Pool& p : cases) {
    // After n draws the pool has just run empty, so the next fill starts on a refill; any other
    // count would straddle two fills and the sets would differ.
    const int n = static_cast<int>(p.values.size());
    // Three fills in a row: each one holds every value exactly once.
    for (int fill = 0; fill < 3; ++fill) {
      const std::vector<int> drawn = DrawN(n, p.draw);
      EXPECT_EQ(std::multiset<int>(drawn.begin(), drawn.end()), p.values);
    }
  }
}

TEST(TimeUtil, AFreshWorldStartsWithEmptyPools) {
  {
    engine::World world;
    TimeUtil::GetInstance().GetHourFromPool();
    // The draw fills the empty pool with 12 hours and takes one of them.
    EXPECT_EQ(TimeUtil::GetInstance().hoursPool.size(), 11u);
  }
  // The inner block has ended the first world by now, so the two never exist side by side.
  engine::World world;
  EXPECT_TRUE(TimeUtil::GetInstance().hoursPool.empty());
}

TEST(TimeUtil, RemovalTakesTheFirstOccurrenceAfterRefillingAnEmptyPool) {
  engine::World world;
  TimeUtil& pools = TimeUtil::GetInstance();
  // An empty pool is refilled even when the value is not in it.
  EXPECT_FALSE(pools.RemoveHourFromPool(-1));
  // The failed removal filled the pool but took nothing out of it.
  EXPECT_EQ(pools.hoursPool.size(), 12u);
  const int drawn = pools.GetHourFromPool();
  EXPECT_FALSE(pools.RemoveHourFromPool(drawn));
  // Picks an hour that is still in the pool: 1, or 2 when 1 was the hour drawn.
  const int other = drawn == 1 ? 2 : 1;
  EXPECT_TRUE(pools.RemoveHourFromPool(other));
  // 12 less the drawn hour and the removed one; the failed removal in between neither took a value
  // nor refilled the pool.
  EXPECT_EQ(pools.hoursPool.size(), 10u);
  EXPECT_TRUE(pools.RemoveQuarterHalfFromPool(30));
  // The pool still holds other values after the first removal, so it is not refilled and 30 stays
  // missing.
  EXPECT_FALSE(pools.RemoveQuarterHalfFromPool(30));
  EXPECT_TRUE(pools.RemoveMinutesToFromPool(55));
  EXPECT_FALSE(pools.RemoveMinutesToFromPool(5));
  EXPECT_TRUE(pools.RemoveMinutesPastFromPool(5));
  EXPECT_TRUE(pools.RemoveMinutesFromPool(0));
  EXPECT_FALSE(pools.RemoveMinutesFromPool(7));
}

TEST(TimeUtil, MinutesBySource) {
  engine::World world;
  TimeUtil& pools = TimeUtil::GetInstance();
  using S = TimeUtil::MinuteSourceType;
  EXPECT_EQ(pools.GetMinutesFromPool(S::OClock), 0);
  EXPECT_EQ(pools.GetMinutesFromPool(S::Halves), 30);
  EXPECT_EQ(pools.GetMinutesFromPool(S::QuarterPast), 15);
  EXPECT_EQ(pools.GetMinutesFromPool(S::QuarterTo), 45);
  // 8 lies outside the named sources: it falls back to minute 0, and its name further down is the
  // bare number.
  EXPECT_EQ(pools.GetMinutesFromPool(static_cast<S>(8)), 0);
  const auto in = [](int v, const auto& array) {
    return std::find(array.begin(), array.end(), v) != array.end();
  };
  EXPECT_TRUE(in(pools.GetMinutesFromPool(S::All), TimeUtil::MINUTES_ARRAY));
  EXPECT_TRUE(in(pools.GetMinutesFromPool(S::QuartersAndHalves), TimeUtil::QUARTER_HALF_ARRAY));
  EXPECT_TRUE(in(pools.GetMinutesFromPool(S::ToOnly), TimeUtil::MINUTES_TO_ONLY_ARRAY));
  EXPECT_TRUE(in(pools.GetMinutesFromPool(S::PastOnly), TimeUtil::MINUTES_PAST_ONLY_ARRAY));
  // This count would be lower if the fixed sources or the other three lists drew from minutesPool
  // too.
  EXPECT_EQ(pools.minutesPool.size(), 11u);
  EXPECT_EQ(TimeUtil::MinuteSourceTypeName(S::QuartersAndHalves), "QuartersAndHalves");
  EXPECT_EQ(TimeUtil::MinuteSourceTypeName(static_cast<S>(8)), "8");
}

TEST(TimeUtil, HourPlusOne) {
  struct Case {
    int hour;
    bool use24;
    int next;
  };
  // On the 12-hour clock 12 wraps to 1 and 0 also gives 1; on the 24-hour clock the wrap comes
  // after 23, so 12 goes on to 13.
  const Case cases[] = {{11, false, 12}, {12, false, 1}, {0, false, 1},  {3, false, 4},
                        {23, true, 0},   {11, true, 12}, {12, true, 13}, {0, true, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(TimeUtil::HourPlusOne(c.hour, c.use24), c.next) << c.hour << " " << c.use24;
}
