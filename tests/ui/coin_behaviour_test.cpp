/*
 * Checks how a coin count becomes the number on a label, how that number runs to a new total, and
 * how two bars show the way to the next outfit threshold. Changes are made through the purse,
 * which asks the counter to refresh, and the label then moves evenly to the new total within a
 * second. Coins added before MakeCounter are shown at once, without counting.
 */
#include "ui/coin_behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "presentation/outfit_manager.h"
#include "tests/support/headless_game.h"

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

class CoinBehaviourTest : public test_support::HeadlessGameTest {
 protected:
  CoinBehaviourTest() : HeadlessGameTest({.step = 0.25f}) {}

  CoinBehaviour* MakeCounter() {
    engine::GameObject* go = engine::CreateGameObject("BrainCoinDisplay");
    // Activation reads the purse and fills the label and both bars, so they must be in place by
    // then.
    go->SetActive(false);
    go->AddComponent<engine::Label>();
    counter = go->AddComponent<CoinBehaviour>();
    counter->calcAnimationDuration = 1.f;
    bar = engine::CreateGameObject("Bar", go->transform())->AddComponent<engine::Image>();
    alt = engine::CreateGameObject("BarAlt", go->transform())->AddComponent<engine::Image>();
    counter->synaptocoinBar = bar;
    counter->synaptocoinBarAlt = alt;
    go->SetActive(true);
    return counter;
  }
  std::string Shown() const { return counter->coinText->text; }

  CoinBehaviour* counter = nullptr;
  engine::Image* bar = nullptr;
  engine::Image* alt = nullptr;
};

}  // namespace

TEST(CoinBehaviourCounts, AreRoundedUpAndMappedExplicitlyUpToInfinity) {
  struct Case {
    float coins;
    int shown;
  };
  // Fractions go up towards positive infinity, so 41.0001 gives 42 and -41.5 gives -41. Finite
  // counts beyond the int range stop at its nearer end, but both infinities and NaN give kMin. The
  // mapping has to be explicit because C++ leaves such conversions undefined.
  const Case cases[] = {
      {0.f, 0},
      {0.2f, 1},
      {-0.5f, 0},
      {41.0001f, 42},
      {-41.5f, -41},
      {1e9f, 1000000000},
      {2147483647.f, kMax},  // the float is 2^31
      {3e9f, kMax},
      {-3e9f, kMin},
      {1e38f, kMax},
      {kInf, kMin},
      {-kInf, kMin},
      {std::nanf(""), kMin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoinBehaviour::ToShownCoins(c.coins), c.shown) << "count " << c.coins;
}

TEST_F(CoinBehaviourTest, ShowsThePurseAtOnceWhenEnabledAndCountsToANewTotal) {
  PlayerStatus::GetInstance().AddCoins(40, 1);
  MakeCounter();
  EXPECT_EQ(Shown(), "40");
  platform.RunFrames(1);
  EXPECT_TRUE(log->Contains("UpdateUI: had 40 coins, now has 40"));

  PlayerStatus::GetInstance().AddCoins(60, 1);  // the purse asks its displays to refresh
  EXPECT_TRUE(log->Contains("UpdateUI: had 40 coins, now has 100"));
  EXPECT_EQ(Shown(), "40");
  // Half of the one-second count is done: 40 + 60 * 0.5 = 70.
  platform.RunSeconds(0.5f);
  EXPECT_EQ(Shown(), "70");
  // A refresh mid-count counts on from the number shown.
  PlayerStatus::GetInstance().AddCoins(-70, 1);
  EXPECT_TRUE(log->Contains("UpdateUI: had 70 coins, now has 30"));
  // One frame more than the count takes, so the final number has been reached.
  platform.RunSeconds(1.25f);
  EXPECT_EQ(Shown(), "30");
  EXPECT_EQ(counter->currCoins, 30);
}

TEST_F(CoinBehaviourTest, AnEqualTotalDoesNotRestartTheCountAndStopsOneHeadingElsewhere) {
  MakeCounter();
  platform.RunFrames(1);
  EventManager::PlayerEvents().UpdateUI();
  EXPECT_TRUE(log->Contains("UpdateUI: had 0 coins, now has 0"));
  // A refresh with an unchanged total starts no coroutine.
  EXPECT_EQ(world.runningRoutineCount(), 0);

  PlayerStatus::GetInstance().AddCoins(100, 1);
  platform.RunSeconds(0.5f);
  ASSERT_EQ(Shown(), "50");
  // The total now equals the 50 on the label, but the count towards 100 is still running. It has
  // to be stopped, or the label would move on from the right number.
  PlayerStatus::GetInstance().AddCoins(-50, 1);  // spent down to the number shown
  EXPECT_TRUE(log->Contains("UpdateUI: had 50 coins, now has 50"));
  platform.RunSeconds(1.f);
  EXPECT_EQ(Shown(), "50");
}

TEST_F(CoinBehaviourTest, ASaturatedPurseIsShownExactly) {
  PlayerStatus::GetInstance().AddCoins(kMax, 1);
  MakeCounter();
  // 16777217 is 2^24 + 1, which a float rounds to 2^24. With false as its second argument the call
  // sets the label without counting.
  counter->AnimateCoins(16777217.f, false);  // a float holds 16777216
  EXPECT_EQ(Shown(), "16777216");
  EventManager::PlayerEvents().UpdateUI();
  platform.RunSeconds(1.25f);
  // The nearest float to kMax is 2^31, one more than an int can hold, yet the label must end on
  // kMax itself.
  EXPECT_EQ(Shown(), std::to_string(kMax));
}

TEST_F(CoinBehaviourTest, TheBarShowsTheProgressToTheNextPieceAndRestartsOnAnUnlock) {
  auto* outfits = engine::CreateGameObject("OutfitManager")->AddComponent<OutfitManager>();
  outfits->thresholds = {{100.f, {EOutfitLocations::FEET}}, {300.f, {EOutfitLocations::LEGS}}};
  PlayerStatus::GetInstance().AddCoins(50, 1);
  MakeCounter();
  // Nothing is unlocked yet, so progress runs from 0 to the first threshold: 50 of 100.
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
  EXPECT_FLOAT_EQ(alt->fillAmount, 0.5f);

  outfits->lastUnlockValue = 100.f;  // the feet were awarded
  PlayerStatus::GetInstance().AddCoins(150, 1);
  // The unlock shows the new total at once, with no frame run, and measures the bars from the last
  // unlocked value: (200 - 100) / (300 - 100) = 0.5.
  OutfitManager::OnLocationUnlocked().Raise(EOutfitLocations::FEET);
  EXPECT_EQ(Shown(), "200");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);  // halfway from 100 to 300
  EXPECT_FLOAT_EQ(alt->fillAmount, 0.5f);

  // The purse goes on to 300 while the counter is inactive, and the label keeps its 200.
  counter->gameObject()->SetActive(false);  // a hidden counter listens to nothing
  PlayerStatus::GetInstance().AddCoins(100, 1);
  OutfitManager::OnLocationUnlocked().Raise(EOutfitLocations::LEGS);
  EXPECT_EQ(Shown(), "200");
}
