#include "engine/math.h"

#include <gtest/gtest.h>

#include <cstring>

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

// Euler turns about the unit axes without normalising them: the answers must be bit for bit
// those of the product of the three axis turns, negative zeros included.
TEST(Quaternion, EulerIsBitForBitTheProductOfItsAxisTurns) {
  const float angles[] = {0.f,   -0.f,  30.f,   -30.f,   90.f,  180.f,  -180.f,
                          270.f, 360.f, 725.5f, -1e-30f, 1e-7f, 12345.f};
  auto same = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float x : angles)
    for (float y : angles)
      for (float z : {0.f, -0.f, 33.f, -200.f}) {
        const Quaternion expected =
            (Quaternion::AngleAxis(y, Vector3::up()) * Quaternion::AngleAxis(x, Vector3::right()) *
             Quaternion::AngleAxis(z, Vector3::forward()))
                .normalized();
        EXPECT_TRUE(same(Quaternion::Euler(x, y, z), expected)) << x << ", " << y << ", " << z;
      }
}

// Euler angles come back in [0, 360), a full turn's float noise reading as 0.
TEST(Quaternion, EulerAnglesAreWrappedIntoOneTurn) {
  const Vector3 cases[][2] = {
      {{0, 0, -30}, {0, 0, 330}}, {{0, 0, 30}, {0, 0, 30}},     {{0, -90, 0}, {0, 270, 0}},
      {{0, 0, 180}, {0, 0, 180}}, {{0, 0, -180}, {0, 0, 180}},  {{0, 0, 360}, {0, 0, 0}},
      {{-45, 0, 0}, {315, 0, 0}}, {{10, 20, 30}, {10, 20, 30}},
  };
  for (const auto& [in, out] : cases) {
    const Vector3 e = Quaternion::Euler(in).eulerAngles();
    for (float v : {e.x, e.y, e.z}) {
      EXPECT_GE(v, 0.f);
      EXPECT_LT(v, 360.f);
    }
    EXPECT_NEAR(e.x, out.x, 1e-3f);
    EXPECT_NEAR(e.y, out.y, 1e-3f);
    EXPECT_NEAR(e.z, out.z, 1e-3f);
  }
}
