/*
 * Pins the shape of the easing curves by sampling them at 0, 0.5 and 1, then checks input outside
 * the normal range. Nearly all checks go through Interpolate, which picks a curve by its enum
 * number, so they cover that choice as well as the formulas. A tolerance of 1e-5 absorbs float
 * rounding, except where an exact result is part of the contract.
 */
#include "core/easings.h"

#include <gtest/gtest.h>

#include <cmath>

using F = Easings::Functions;

TEST(Easings, EveryFunctionStartsAtZeroAndEndsAtOne) {
  // The enum covers 0 to 30 without gaps, so a cast from the loop counter reaches each function. A
  // new function needs this bound raised, and the 31 used as an outside number further down moved.
  for (int i = 0; i <= 30; ++i) {
    auto fn = static_cast<F>(i);
    SCOPED_TRACE(i);
    EXPECT_NEAR(Easings::Interpolate(0.f, fn), 0.f, 1e-5f);
    EXPECT_NEAR(Easings::Interpolate(1.f, fn), 1.f, 1e-5f);
  }
  // The exponential curves meet their end points exactly.
  EXPECT_EQ(Easings::ExponentialEaseIn(0.f), 0.f);
  EXPECT_EQ(Easings::ExponentialEaseOut(1.f), 1.f);
  EXPECT_EQ(Easings::ExponentialEaseInOut(0.f), 0.f);
  EXPECT_EQ(Easings::ExponentialEaseInOut(1.f), 1.f);
}

TEST(Easings, InOutFormsPassThroughTheMiddle) {
  // An in-out curve joins its two halves at progress 0.5, so a mismatch between the halves shows
  // up here.
  for (F fn : {F::QuadraticEaseInOut, F::CubicEaseInOut, F::QuarticEaseInOut, F::QuinticEaseInOut,
               F::SineEaseInOut, F::CircularEaseInOut, F::ExponentialEaseInOut, F::ElasticEaseInOut,
               F::BackEaseInOut, F::BounceEaseInOut}) {
    SCOPED_TRACE(static_cast<int>(fn));
    EXPECT_NEAR(Easings::Interpolate(0.5f, fn), 0.5f, 1e-5f);
  }
}

TEST(Easings, MidpointValues) {
  struct Case {
    F fn;
    float expected;
  };
  // The in and out forms mirror each other: out(0.5) = 1 - in(0.5), as in 0.75 = 1 - 0.25 for the
  // quadratic pair. The elastic and back curves may leave the range 0 to 1, hence the negative
  // values and 1.375.
  const Case cases[] = {
      {F::Linear, 0.5f},
      {F::QuadraticEaseIn, 0.25f},
      {F::QuadraticEaseOut, 0.75f},
      {F::CubicEaseOut, 0.875f},
      {F::QuarticEaseOut, 0.9375f},
      {F::QuinticEaseIn, 0.03125f},
      {F::SineEaseIn, 1.f - std::sqrt(0.5f)},
      {F::SineEaseOut, std::sqrt(0.5f)},
      {F::CircularEaseIn, 1.f - std::sqrt(0.75f)},
      {F::ExponentialEaseIn, 0.03125f},
      {F::ExponentialEaseOut, 0.96875f},
      {F::ElasticEaseIn, -std::sqrt(0.5f) / 32.f},
      {F::BackEaseIn, -0.375f},
      {F::BackEaseOut, 1.375f},
      {F::BounceEaseOut, 0.765625f},
      {F::BounceEaseIn, 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fn));
    EXPECT_NEAR(Easings::Interpolate(0.5f, c.fn), c.expected, 1e-5f);
  }
}

TEST(Easings, NumbersOutsideTheSetAndUnclampedProgressPassThrough) {
  // An unknown function number returns the progress unchanged, just as Linear would.
  EXPECT_EQ(Easings::Interpolate(0.3f, static_cast<F>(31)), 0.3f);
  EXPECT_EQ(Easings::Interpolate(0.3f, static_cast<F>(-1)), 0.3f);
  EXPECT_EQ(Easings::Interpolate(1.5f, F::Linear), 1.5f);
  // Progress is not clamped: 2 squared gives 4. Callers that need a result within 0 to 1 must
  // limit the progress themselves.
  EXPECT_EQ(Easings::Interpolate(2.f, F::QuadraticEaseIn), 4.f);
}
