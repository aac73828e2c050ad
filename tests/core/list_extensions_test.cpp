/*
 * Checks the random choice, shuffle, cooldown and constant filter helpers for lists. Tests of
 * weighted choice seed the generator, look at the next draw, seed it again with the same number
 * and then call the helper, which therefore uses the draw just seen. Cooldown counters live in the
 * preferences, so the fixture gives each test an empty in-memory store, and it captures the log
 * for the cases that report bad input.
 */
#include "core/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"

namespace {

class ListExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  // Removing the store keeps one test's counters from reaching the next.
  void TearDown() override { engine::Preferences::SetStore(nullptr); }
  engine::ScopedLogCapture log;
};

KeyWeightAndCooldown Entry(const std::string& key, float weight, int cooldown) {
  KeyWeightAndCooldown e;
  e.Key = key;
  e.Weight = weight;
  e.Cooldown = cooldown;
  return e;
}

std::vector<std::string> Keys(const std::vector<KeyWeightAndCooldown>& list) {
  std::vector<std::string> keys;
  for (auto& e : list) keys.push_back(e.Key);
  return keys;
}

}  // namespace

TEST_F(ListExtensionsTest, KeyByWeightTakesTheFirstEntryUpToItsShareOfTheDraw) {
  const std::vector<KeyAndWeight> list = {{"light", 1.f}, {"heavy", 3.f}};
  int first = 0, second = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    const float v = engine::Random::Value();
    // Seeding again rewinds the generator, so the helper draws the same value as v.
    engine::Random::Seed(seed);
    const KeyAndWeight* chosen = ListExtensions::GetRandomKeyByWeight(list);
    ASSERT_NE(chosen, nullptr);
    // The weights add up to 4, and the draw is scaled to that total. A value of 0.2 becomes 0.8
    // and picks "light"; 0.5 becomes 2 and picks "heavy". A draw of exactly 1 still belongs to
    // "light".
    EXPECT_EQ(chosen->Key, v * 4.f <= 1.f ? "light" : "heavy") << "value " << v;
    (chosen == &list[0] ? first : second)++;
  }
  EXPECT_GT(first, 0);
  // The result points into the caller's list, which is how the picks were counted above. With
  // weights 1 and 3 the second entry must win more often.
  EXPECT_GT(second, first);
  EXPECT_EQ(ListExtensions::GetRandomKeyByWeight(std::vector<KeyAndWeight>{}), nullptr);
}

TEST_F(ListExtensionsTest, IndexByWeightFollowsTheRunningTotals) {
  const std::vector<float> weights = {2.f, 0.f, 1.f, 1.f};
  EXPECT_FLOAT_EQ(ListExtensions::GetTotal(weights), 4.f);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    const float r = engine::Random::Range(0.f, 4.f);
    engine::Random::Seed(seed);
    const int index = ListExtensions::GetRandomIndexByWeight(weights);
    // The running totals are 2, 2, 3 and 4, and the first total above the draw wins. A draw of 2.5
    // gives index 2, and index 1 with weight 0 is never chosen. A draw of 4 lies below no total
    // and falls back to index 0.
    const int expected = r < 2.f ? 0 : r < 3.f ? 2 : r < 4.f ? 3 : 0;
    EXPECT_EQ(index, expected) << "draw " << r;
  }
  log->Clear();
  // An empty list also answers 0, which is not a valid index into it, so callers must check for an
  // empty list before using the result.
  EXPECT_EQ(ListExtensions::GetRandomIndexByWeight({}), 0);
  EXPECT_TRUE(log->Contains("ListExtensions: GetRandomIndexByWeight was given no weights"));
}

TEST_F(ListExtensionsTest, AChosenEntryRestsForItsCooldownRuns) {
  const std::vector<KeyWeightAndCooldown> all = {Entry("Wave", 1, 0), Entry("Dance", 1, 2),
                                                 Entry("Clap", 1, 1)};
  engine::Preferences::SetInt("AnimCooldown_Dance", 2);  // Dance was just chosen
  engine::Preferences::SetInt("Other_Clap", 5);          // another prefix is not ours
  const std::vector<std::vector<std::string>> expected = {
      {"Wave", "Clap"}, {"Wave", "Clap"}, {"Wave", "Dance", "Clap"}};
  // Each run takes one off a running counter and removes the entry if the counter was above 0.
  // Dance starts at 2, so it is left out while the counter goes to 1 and then to 0, and returns in
  // the third run.
  const std::vector<int> counters = {1, 0, 0};
  for (size_t run = 0; run < expected.size(); ++run) {
    // The helper removes entries from the list it is given, so every run needs a new copy.
    auto list = all;
    ListExtensions::RemoveEntriesOnCooldown(list, "AnimCooldown_");
    EXPECT_EQ(Keys(list), expected[run]) << "run " << run;
    // The default of -1 tells a stored 0 from a missing key: the counter stays in the preferences
    // after it has run out.
    EXPECT_EQ(engine::Preferences::GetInt("AnimCooldown_Dance", -1), counters[run]);
  }
  // Entries without a counter are left in the list and get no key of their own; the Cooldown
  // values in the list start nothing here.
  EXPECT_FALSE(engine::Preferences::HasKey("AnimCooldown_Clap"));
  EXPECT_FALSE(engine::Preferences::HasKey("AnimCooldown_Wave"));
}

TEST_F(ListExtensionsTest, RandomElementOrTheDefault) {
  const std::vector<int> values = {4, 8, 15};
  engine::Random::Seed(3);
  for (int i = 0; i < 50; ++i) {
    const int v = ListExtensions::Random(values);
    EXPECT_NE(std::find(values.begin(), values.end(), v), values.end());
  }
  EXPECT_EQ(ListExtensions::Random(std::vector<int>{}), 0);
  EXPECT_EQ(ListExtensions::Random(std::vector<std::string>{}), "");
  // An empty list is an ordinary case and logs nothing, unlike the null list below.
  EXPECT_TRUE(log->Texts().empty());
  // The pointer is typed because the element type decides which default value comes back.
  const std::vector<int>* missing = nullptr;
  EXPECT_EQ(ListExtensions::Random(missing), 0);
  EXPECT_TRUE(log->Contains("ListExtensions: Random was given no list"));
}

TEST_F(ListExtensionsTest, ShuffleReordersTheSameListAndReplaysWithASeed) {
  const std::vector<int> original = {1, 2, 2, 3, 4, 5, 6, 7};
  std::vector<int> a = original;
  std::vector<int> b = original;
  engine::Random::Seed(11);
  std::vector<int>& returned = ListExtensions::Shuffle(a);
  engine::Random::Seed(11);
  ListExtensions::Shuffle(b);
  EXPECT_EQ(&returned, &a);
  EXPECT_EQ(a, b);
  // The list holds 2 twice, so this also shows that duplicates are neither lost nor added.
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), original.begin(), original.end()));
  bool moved = false;
  // One shuffle may by chance give the original order, so up to five are tried before the test
  // fails.
  for (int i = 0; i < 5 && !moved; ++i) moved = ListExtensions::Shuffle(a) != original;
  EXPECT_TRUE(moved);
  std::vector<int> empty;
  EXPECT_TRUE(ListExtensions::Shuffle(empty).empty());
}

TEST_F(ListExtensionsTest, PublicConstantsOfExactlyTheAskedType) {
  const std::vector<PublicConstant> constants = {
      std::string("Shop"), 3, std::string("Twins"), 2.5f, true, std::string("Balloon")};
  EXPECT_EQ(ListExtensions::GetAllPublicConstantValues<std::string>(constants),
            (std::vector<std::string>{"Shop", "Twins", "Balloon"}));
  // Types must match exactly: neither 2.5f nor true is converted to int, and asking for double
  // finds nothing because the fraction is held as a float.
  EXPECT_EQ(ListExtensions::GetAllPublicConstantValues<int>(constants), std::vector<int>{3});
  EXPECT_TRUE(ListExtensions::GetAllPublicConstantValues<double>(constants).empty());
}
