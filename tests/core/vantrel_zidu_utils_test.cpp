/*
 * Checks the conversions between lists and comma-separated text in both directions, and two wave
 * values driven by time. The text tests are plain static calls with no set-up. The wave test needs
 * a World and a HeadlessPlatform, because it moves time on by running frames and reads the waves
 * between runs.
 */
#include "core/vantrel_zidu_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/world.h"

TEST(VantrelZiduUtils, ListsToText) {
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<int>{1, 2, 3}), "1,2,3");
  // An empty list gives empty text, and the parsers below turn empty text back into an empty list
  // rather than a list of one element.
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<int>{}), "");
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<int>{-4}), "-4");
  // The empty middle string still gets its separators, so three elements give two commas.
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<std::string>{"Study", "", "Global"}),
            "Study,,Global");
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<float>{0.75f, 1.f}), "0.75,1");
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<bool>{true, false}), "True,False");
  // Doubles keep their own shortest form; characters are written as themselves.
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<double>{0.123456789, 2.5}), "0.123456789,2.5");
  EXPECT_EQ(VantrelZiduUtils::ArrayToCsv(std::vector<char>{'a', 'b'}), "a,b");
}

TEST(VantrelZiduUtils, IntegersFromText) {
  struct Case {
    std::string csv;
    std::vector<int> expected;
  };
  // Each piece is trimmed and must then be a whole int. Anything else becomes 0 but keeps its
  // place, so "3 ,x,7" still gives three elements. "4 2" is one piece with a space inside, hence a
  // single 0, and 2147483648, one past the largest int, gives 0 rather than being clamped.
  const std::vector<Case> cases = {
      {"", {}},
      {"3 ,x,7", {3, 0, 7}},
      {"12,7,3", {12, 7, 3}},
      {" -12, +4 ,\t5\n", {-12, 4, 5}},
      {",", {0, 0}},
      {"1,,2", {1, 0, 2}},
      {"+-1,--2,1.5,0x10,2147483647,2147483648,-2147483648",
       {0, 0, 0, 0, 2147483647, 0, -2147483648}},
      {"4 2", {0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(VantrelZiduUtils::intArrayFromCsv(c.csv), c.expected) << "[" << c.csv << "]";
}

TEST(VantrelZiduUtils, TextsFromTextKeepEmptyAndUntrimmedPieces) {
  using Texts = std::vector<std::string>;
  EXPECT_EQ(VantrelZiduUtils::stringArrayFromCsv(""), Texts{});
  EXPECT_EQ(VantrelZiduUtils::stringArrayFromCsv("a,,b"), (Texts{"a", "", "b"}));
  EXPECT_EQ(VantrelZiduUtils::stringArrayFromCsv(" a , b"), (Texts{" a ", " b"}));
  EXPECT_EQ(VantrelZiduUtils::stringArrayFromCsv(","), (Texts{"", ""}));
}

TEST(VantrelZiduUtils, ListsRoundTripThroughText) {
  const std::vector<std::vector<int>> lists = {{}, {0}, {5, -3, 12}, {1, 1, 1}};
  for (const auto& list : lists)
    EXPECT_EQ(VantrelZiduUtils::intArrayFromCsv(VantrelZiduUtils::ArrayToCsv(list)), list);
  // No text here holds a comma, so pieces and elements match one to one.
  const std::vector<std::string> texts = {"Study", "", "Shared_UI"};
  EXPECT_EQ(VantrelZiduUtils::stringArrayFromCsv(VantrelZiduUtils::ArrayToCsv(texts)), texts);
}

TEST(VantrelZiduUtils, WavesFollowRealTime) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  // The sine starts at 0, peaks after one second and bottoms out after three, a period of four
  // seconds. The second wave is the same one mapped by (s + 1) / 2, so 0, 1 and -1 become 0.5, 1
  // and 0.
  EXPECT_NEAR(VantrelZiduUtils::SinWave(), 0.f, 1e-5f);
  EXPECT_NEAR(VantrelZiduUtils::ZeroOneSinWave(), 0.5f, 1e-5f);
  platform.RunFrames(30);  // one second
  EXPECT_NEAR(VantrelZiduUtils::SinWave(), 1.f, 1e-3f);
  EXPECT_NEAR(VantrelZiduUtils::ZeroOneSinWave(), 1.f, 1e-3f);
  platform.RunFrames(60);  // three seconds
  EXPECT_NEAR(VantrelZiduUtils::SinWave(), -1.f, 1e-3f);
  EXPECT_NEAR(VantrelZiduUtils::ZeroOneSinWave(), 0.f, 1e-3f);
}
