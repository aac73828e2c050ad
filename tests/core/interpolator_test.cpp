/*
 * Checks the blending curves at their start, middle and end, for progress outside 0 to 1, and for
 * vectors as well as single floats.
 */
#include "core/interpolator.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Interpolator, CurvesAtStartMiddleAndEnd) {
  struct Case {
    Interpolator curve;
    // The first three curves are symmetric and reach 5 of 10 halfway. The sine curve is a quarter
    // wave, so it is already at 10 times the sine of 45 degrees, about 7.07.
    float atHalf;
  };
  const Case cases[] = {{Interpolator::Linear, 5.f},
                        {Interpolator::Smooth, 5.f},
                        {Interpolator::Smoother, 5.f},
                        {Interpolator::Sin, 10.f * std::sqrt(0.5f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.curve));
    EXPECT_EQ(InterpolatorValue(c.curve, 0.f, 10.f, 0.f), 0.f);
    EXPECT_NEAR(InterpolatorValue(c.curve, 0.f, 10.f, 0.5f), c.atHalf, 1e-5f);
    EXPECT_NEAR(InterpolatorValue(c.curve, 0.f, 10.f, 1.f), 10.f, 1e-5f);
    // Progress is clamped.
    EXPECT_EQ(InterpolatorValue(c.curve, 0.f, 10.f, -1.f), 0.f);
    EXPECT_NEAR(InterpolatorValue(c.curve, 0.f, 10.f, 2.f), 10.f, 1e-5f);
  }
  // The curves differ off the middle: smooth and smoother start slower than linear.
  EXPECT_NEAR(InterpolatorValue(Interpolator::Smooth, 0.f, 1.f, 0.25f), 0.15625f, 1e-6f);
  // At 0.25 the smooth curve 3t² - 2t³ gives 0.1875 - 0.03125 = 0.15625, and 6t⁵ - 15t⁴ + 10t³
  // gives 0.103515625.
  EXPECT_NEAR(InterpolatorValue(Interpolator::Smoother, 0.f, 1.f, 0.25f), 0.103515625f, 1e-6f);
}

TEST(Interpolator, VectorsBlendEveryComponentAlike) {
  // Smooth progress at 0.25 is 0.15625 for each component: y runs from 10 to 20 and gives 11.5625,
  // z runs from -4 to 4 and gives -2.75.
  engine::Vector3 v = InterpolatorValue(Interpolator::Smooth, engine::Vector3{0, 10, -4},
                                        engine::Vector3{4, 20, 4}, 0.25f);
  EXPECT_NEAR(v.x, 0.625f, 1e-5f);
  EXPECT_NEAR(v.y, 11.5625f, 1e-5f);
  EXPECT_NEAR(v.z, -2.75f, 1e-5f);
  engine::Vector2 w =
      InterpolatorValue(Interpolator::Linear, engine::Vector2{0, 0}, engine::Vector2{2, -2}, 0.5f);
  EXPECT_EQ(w, (engine::Vector2{1, -1}));
}
