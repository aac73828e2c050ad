/*
 * Takes the minimum of the corners and the maximum of the sizes, each component on its own.
 */
#include "core/other_extensions.h"

#include <gtest/gtest.h>

TEST(OtherExtensions, CombineTakesSmallestCornerAndLargestSize) {
  EXPECT_EQ(OtherExtensions::Combine({0, 0, 10, 10}, {5, -5, 4, 20}), engine::Rect(0, -5, 10, 20));
  EXPECT_EQ(OtherExtensions::Combine({5, 5, 1, 1}, {0, 0, 1, 1}), engine::Rect(0, 0, 1, 1));
}
