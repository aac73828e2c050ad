#include "engine/math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Quaternion, RotateTowardsTurnsByAtMostTheStepAndLandsExactly) {
  const Quaternion from = Quaternion::identity();
  const Quaternion to = Quaternion::Euler(0, 90, 0);
  const Quaternion step = Quaternion::RotateTowards(from, to, 30.f);
  EXPECT_NEAR(Quaternion::Angle(from, step), 30.f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(step, to), 60.f, 1e-2f);
  // A step that covers what is left lands on the target itself.
  EXPECT_EQ(Quaternion::RotateTowards(step, to, 60.5f), to);
  EXPECT_EQ(Quaternion::RotateTowards(to, to, 5.f), to);
  // No step, no turn.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, 0.f), from), 0.f, 1e-3f);
}

TEST(Quaternion, RotateTowardsTakesTheShortWayForANegatedTarget) {
  const Quaternion to = Quaternion::Euler(0, 40, 0);
  const Quaternion negated{-to.x, -to.y, -to.z, -to.w};
  const Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), negated, 10.f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), step), 10.f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(step, to), 30.f, 1e-2f);
}
