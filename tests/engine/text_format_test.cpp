/*
 * Pins the exact text of floats, doubles, bools and vectors: numbers get the shortest digits that
 * read back to the same value, vectors a fixed two decimals.
 */
#include "engine/text_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace {

TEST(TextFormat, FloatsReadAsShortestText) {
  struct Case {
    float v;
    const char* text;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Small values change to exponent form between 0.0001 and 0.00001, with a sign and at least two
  // exponent digits.
  const Case cases[] = {
      {0.75f, "0.75"},
      {1.f, "1"},
      {1.5f, "1.5"},
      {-0.1f, "-0.1"},
      {17.76f, "17.76"},
      {0.f, "0"},
      {-0.f, "-0"},
      {0.1f, "0.1"},
      {100.f, "100"},
      {1e6f, "1000000"},
      {1.f / 3.f, "0.33333334"},
      {16777216.f, "16777216"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {1.5e-7f, "1.5E-07"},
      {1e20f, "1E+20"},
      {-2.5e30f, "-2.5E+30"},
      {std::nanf(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::FormatFloat(c.v), c.text) << c.text;
}

TEST(TextFormat, DoublesReadAsShortestText) {
  struct Case {
    double v;
    const char* text;
  };
  // A whole number of 15 digits is still written out, while 1e15, with 16, takes an exponent.
  const Case cases[] = {
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E+15"},
      {-1e-300, "-1E-300"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::FormatDouble(c.v), c.text) << c.text;
}

TEST(TextFormat, FloatTextReadsBackExactly) {
  std::mt19937 gen(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach tiny and huge magnitudes alike, and the fixed seed repeats the same values
    // on each run.
    uint32_t bits = gen();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    // NaN would fail the comparison, as it does not equal itself.
    if (!std::isfinite(v)) continue;
    std::string text = engine::FormatFloat(v);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
  }
}

TEST(TextFormat, BoolsReadAsWords) {
  EXPECT_STREQ(engine::FormatBool(true), "True");
  EXPECT_STREQ(engine::FormatBool(false), "False");
}

TEST(TextFormat, VectorsShowTwoDecimalsPerCoordinate) {
  EXPECT_EQ(engine::FormatVector({1.f, -2.5f, 0.f}), "(1.00, -2.50, 0.00)");
  // 0.125 is an exact tie and goes up to 0.13.
  EXPECT_EQ(engine::FormatVector({-4.5f, -3.f, 0.125f}), "(-4.50, -3.00, 0.13)");
  // -0.001 rounds to zero and loses its sign, unlike -0 in FormatFloat.
  EXPECT_EQ(engine::FormatVector({-0.001f, 0.f, 12.f}), "(0.00, 0.00, 12.00)");
}

}  // namespace
