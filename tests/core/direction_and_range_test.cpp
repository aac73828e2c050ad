/*
 * Table-driven checks of three stateless helpers: the direction of a swipe, a progress value
 * mapped into a range, and the quadrant of an angle.
 */
#include <gtest/gtest.h>

#include "core/direction_calculator.h"
#include "core/range_utils.h"

using Dir = DirectionCalculator::Direction;

TEST(DirectionCalculator, SwipeDirectionTakesTheLargerMovement) {
  struct Case {
    engine::Vector2 from, to;
    Dir expected;
  };
  const Case cases[] = {
      {{0, 0}, {3, 3}, Dir::Up},      // equal movement counts as vertical
      {{0, 0}, {-4, 1}, Dir::Left},   //
      {{0, 0}, {5, -2}, Dir::Right},  //
      {{0, 0}, {1, -6}, Dir::Down},   //
      {{2, 2}, {2, 2}, Dir::Down},    // no movement
  };
  for (const Case& c : cases)
    EXPECT_EQ(DirectionCalculator::GetSwipeDirection(c.from, c.to), c.expected)
        << c.to.x << "," << c.to.y;
}

TEST(RangeUtils, ProgressIsClampedIntoTheRange) {
  // The result is min + v * (max - min), held inside the range: 0.25 over 2 to 4 gives 2.5, while
  // 1.5 would give 5 and is held at 4.
  EXPECT_FLOAT_EQ(RangeUtils::RangeProgress(1.5f, 2.f, 4.f), 4.f);
  EXPECT_FLOAT_EQ(RangeUtils::RangeProgress(-1.f, 2.f, 4.f), 2.f);
  EXPECT_FLOAT_EQ(RangeUtils::RangeProgress(0.25f, 2.f, 4.f), 2.5f);
  // A reversed range keeps v within [min, max], so it reads as min's side.
  EXPECT_FLOAT_EQ(RangeUtils::RangeProgress(0.5f, 4.f, 2.f), 4.f);
  // Components are handled separately. x and y land halfway at 1 and 2, but z runs from 0 down to
  // -2, a reversed range, so it stays at min, 0.
  engine::Vector3 v = RangeUtils::RangeProgress(0.5f, {0, 0, 0}, {2, 4, -2});
  EXPECT_EQ(v, engine::Vector3(1, 2, 0));
}

TEST(RotationUtil, QuadrantOfAnAngle) {
  // Lower bounds are inclusive, so 90 is already in quadrant 2. -10 counts as 4, and 400 is also 4
  // rather than being wrapped to 40, which would be 1.
  const std::pair<float, int> cases[] = {{0.f, 1},   {89.9f, 1}, {90.f, 2},  {180.f, 3},
                                         {269.f, 3}, {270.f, 4}, {-10.f, 4}, {400.f, 4}};
  for (auto [angle, quadrant] : cases) EXPECT_EQ(RotationUtil::Quadrant(angle), quadrant) << angle;
}
