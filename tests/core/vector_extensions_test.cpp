/*
 * Checks the signed angle from straight up in degrees: clockwise is positive, straight down is
 * 180, and a zero or tiny vector gives 0.
 */
#include "core/vector_extensions.h"

#include <gtest/gtest.h>

TEST(VectorExtensions, AngleFromUp) {
  struct Case {
    engine::Vector2 v;
    float degrees;
  };
  const Case cases[] = {{{0, 1}, 0}, {{1, 0}, 90},     {{-1, 0}, -90}, {{0, -1}, 180},
                        {{0, 0}, 0}, {{1e-16f, 0}, 0}, {{1, 1}, 45},   {{-2, 2}, -45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y);
    EXPECT_NEAR(VectorExtensions::AngleFromUp(c.v), c.degrees, 1e-3f);
  }
}
