/*
 * Checks the seeded random source: the same seed must replay the same draws, and answers must stay
 * in their ranges. Float ranges may reach both bounds and accept them reversed, while int ranges
 * exclude the upper one. The tests that draw many values seed first, so their outcome does not
 * vary from run to run.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

using engine::Random;

std::vector<double> Draws() {
  std::vector<double> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(Random::Value());
    out.push_back(Random::Range(-3.f, 7.f));
    out.push_back(Random::Range(0, 1000));
  }
  std::vector<int> deck{1, 2, 3, 4, 5, 6, 7, 8};
  // Shuffling takes numbers straight from Generator(), so the seed must govern that path as well.
  std::shuffle(deck.begin(), deck.end(), Random::Generator());
  out.insert(out.end(), deck.begin(), deck.end());
  return out;
}

TEST(Random, SameSeedReplaysTheSameSequence) {
  Random::Seed(42);
  std::vector<double> first = Draws();
  Random::Seed(42);
  EXPECT_EQ(Draws(), first);
  Random::Seed(43);
  EXPECT_NE(Draws(), first);
}

TEST(Random, AnswersStayInTheirRanges) {
  Random::Seed(1);
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Value();
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
    float f = Random::Range(2.5f, 3.f);
    EXPECT_GE(f, 2.5f);
    EXPECT_LE(f, 3.f);
    float reversed = Random::Range(3.f, 2.5f);
    EXPECT_GE(reversed, 2.5f);
    EXPECT_LE(reversed, 3.f);
    int n = Random::Range(-2, 3);
    EXPECT_GE(n, -2);
    EXPECT_LT(n, 3);
    // The span here, 2^32 - 1, does not fit in an int, so a width computed as max - min in int
    // would overflow.
    int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
  }
}

TEST(Random, IntRangeReachesEveryValue) {
  Random::Seed(9);
  std::vector<int> seen(6, 0);
  for (int i = 0; i < 600; ++i) ++seen[static_cast<size_t>(Random::Range(0, 6))];
  for (int count : seen) EXPECT_GT(count, 0);
}

TEST(Random, EmptyIntRangeAnswersMin) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(Random::Range(7, 8), 7);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
