/*
 * Drives the coin manager through the event hubs and reads the outcome from the player's coin
 * total, the saved preference and the log. The fixture holds one manager with a small streak
 * table, and its helper completes a task and returns the change in coins. A run of tasks of one
 * activity raises the streak count, the count selects a table row, and that row multiplies the
 * amount paid. Direct grants and removals reach the same total without a streak. Later tests cover
 * the manager's lifetime: duplicates, destruction and disabling.
 */
#include "core/coin_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/alpha_group.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"
#include "ui/streak_multiplier.h"

namespace {

// Each row gives a name, the first and last streak count it covers, and its multiplier. Tasks 1
// and 2 pay the plain amount, 3 to 5 pay double, and 6 to 1000 pay triple.
ActivityStreak TellingTimeRow() {
  ActivityStreak row;
  row.activityType = "TellingTime";
  row.streaks = {{"low", 1, 2, 1}, {"mid", 3, 5, 2}, {"high", 6, 1000, 3}};
  return row;
}

class CoinManagerTest : public test_support::HeadlessGameTest {
 protected:
  CoinManagerTest() {
    engine::GameObject* go = engine::CreateGameObject("CoinManager");
    // The table is filled while the object is inactive, so the manager first becomes active with
    // its rows in place.
    go->SetActive(false);
    coins = go->AddComponent<CoinManager>();
    coins->activityStreaks = {TellingTimeRow()};
    go->SetActive(true);
  }

  // Pays one task and answers the coins it added.
  int Task(const std::string& activity, int amount = 10) {
    // Measuring a difference keeps the answer independent of what earlier tasks left in the purse.
    int before = PlayerStatus::GetInstance().Coins();
    EventManager::ActivityEvents().TaskCompleted(activity, nullptr, amount);
    return PlayerStatus::GetInstance().Coins() - before;
  }

  CoinManager* coins = nullptr;
};

}  // namespace

TEST_F(CoinManagerTest, StreakTablePaysTheFirstMatchingRange) {
  std::vector<int> paid;
  for (int i = 0; i < 6; ++i) paid.push_back(Task("TellingTime"));
  EXPECT_EQ(paid, (std::vector<int>{10, 10, 20, 20, 20, 30}));
  // With 10 coins a task: 2 x 10 + 3 x 20 + 1 x 30 = 110.
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 110);
  EXPECT_EQ(engine::Preferences::GetInt("PlayerCoins"), 110);
  EXPECT_TRUE(log->Contains("Activity TellingTime streak 3 multiplier2"));
  EXPECT_TRUE(log->Contains("Activity TellingTime streak 6 multiplier3"));
  // The fixture sets no pop-up, so all six tasks log this, including the first two with multiplier
  // 1.
  EXPECT_EQ(log->Count("Streak multiplier reference is null. Cannot do pop multipler!"), 6);
}

TEST_F(CoinManagerTest, AnotherActivityStartsANewStreak) {
  Task("TellingTime");
  Task("TellingTime");
  EXPECT_EQ(Task("TellingTime"), 20);
  EXPECT_EQ(Task("Pendulum"), 10);  // no row: multiplier 1
  EXPECT_EQ(coins->currentStreak.Key, "Pendulum");
  EXPECT_EQ(coins->currentStreak.Value, 1);
  EXPECT_TRUE(log->Contains("Activity Pendulum streak 1 multiplier1"));
  // Coming back does not resume the earlier count of 3: the streak restarts at 1 and pays 10, not
  // 20.
  EXPECT_EQ(Task("TellingTime"), 10);
  EXPECT_EQ(coins->currentStreak.Value, 1);
}

TEST_F(CoinManagerTest, DeregistrationFinishAndMiniGamesEndTheStreak) {
  for (int i = 0; i < 3; ++i) Task("TellingTime");
  EventManager::ActivityEvents().ActivityDeregistered(nullptr);
  EXPECT_EQ(coins->currentStreak.Key, "");
  EXPECT_EQ(coins->currentStreak.Value, 0);
  EXPECT_EQ(Task("TellingTime"), 10);
  // The task just paid left the count at 1, so these three raise it to 4. Without the reset the
  // next task would be the fifth and pay 20.
  for (int i = 0; i < 3; ++i) Task("TellingTime");
  EventManager::ActivityEvents().FinishCurrent();
  EXPECT_EQ(Task("TellingTime"), 10);
  // Brings the new streak to 2, so that only the reset keeps the next task from paying double as
  // the third.
  Task("TellingTime");
  coins->ResetStreak();
  EXPECT_EQ(Task("TellingTime"), 10);
}

TEST_F(CoinManagerTest, GrantsAndRemovalsFromThePurseHub) {
  EventManager::PlayerEvents().AddCoins(120);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 120);
  // The sign of a removal does not matter: -50 and 50 each take 50, from 120 to 70 and then to 20.
  EventManager::PlayerEvents().RemoveCoins(-50);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 70);
  EventManager::PlayerEvents().RemoveCoins(50);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 20);
  EventManager::PlayerEvents().RemoveCoins(500);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
  // INT_MIN has no positive counterpart in an int, so simply negating it would overflow.
  EventManager::PlayerEvents().RemoveCoins(INT_MIN);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
  EventManager::PlayerEvents().AddCoins(-30);  // a negative grant removes, never below 0
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
}

TEST_F(CoinManagerTest, HugeMultipliersSaturateTheTotal) {
  // A single row covers every count from 1 up with the largest multiplier, so the products below
  // do not fit in an int.
  coins->activityStreaks[0].streaks = {{"all", 1, INT_MAX, INT_MAX}};
  Task("TellingTime", INT_MAX);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), INT_MAX);
  Task("TellingTime", 5);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), INT_MAX);
  // A negative amount this large must empty the purse and stop at 0 instead of wrapping round to a
  // positive total.
  Task("TellingTime", INT_MIN);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
  coins->currentStreak.Value = INT_MAX;  // the count itself never wraps
  Task("TellingTime", 1);
  EXPECT_EQ(coins->currentStreak.Value, INT_MAX);
}

TEST_F(CoinManagerTest, PaysThePopUpItsMultiplier) {
  engine::GameObject* go = engine::CreateGameObject("StreakMultiplier");
  go->AddComponent<AlphaGroup>();
  auto* number = engine::CreateGameObject("Number", go->transform())->AddComponent<engine::Label>();
  // Inactive again before the component is added, so that its label is set by the time it becomes
  // active.
  go->SetActive(false);
  auto* popup = go->AddComponent<StreakMultiplier>();
  popup->multiplierText = number;
  go->SetActive(true);
  coins->streakMultiplier = popup;
  // Drops earlier messages, so the count below covers only the tasks paid with a pop-up in place.
  log->Clear();
  for (int i = 0; i < 3; ++i) Task("TellingTime");
  EXPECT_EQ(number->text, "x2");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(log->Count("Streak multiplier reference is null. Cannot do pop multipler!"), 0);

  // Destruction is completed by the next frame; the fourth task then has no pop-up and logs the
  // message once.
  engine::Destroy(go);  // the reference reads as none again
  platform.RunFrames(1);
  Task("TellingTime");
  EXPECT_EQ(log->Count("Streak multiplier reference is null. Cannot do pop multipler!"), 1);
}

TEST_F(CoinManagerTest, ASecondManagerRemovesItselfAndNeverPays) {
  engine::GameObject* second = engine::CreateGameObject("CoinManager2");
  second->AddComponent<CoinManager>();
  EXPECT_TRUE(second->IsDestroying());
  // Two listening managers would have added 20.
  EXPECT_EQ(Task("TellingTime"), 10);  // paid once, in the very frame the copy appeared
  platform.RunFrames(1);
  EXPECT_EQ(CoinManager::Instance(), coins);
  EXPECT_EQ(Task("TellingTime"), 10);
  EXPECT_EQ(coins->currentStreak.Value, 2);
}

TEST_F(CoinManagerTest, LivesWithItsSceneAndOnceGoneIsNotMadeAgain) {
  // Not marked to survive scene loads: its scene's unloading takes it away.
  EXPECT_NE(coins->gameObject()->scene(), engine::World::Get().persistentScene());
  engine::Destroy(coins->gameObject());
  platform.RunFrames(1);
  // A lookup during the teardown (a mini-game resetting its streak) finds nothing and makes no
  // bare manager without the streak table and the pop-up.
  EXPECT_EQ(CoinManager::Instance(), nullptr);
  EXPECT_FALSE(CoinManager::Exists());
  EXPECT_TRUE(engine::World::Get().FindObjectsOfType<CoinManager>().empty());
  // With no manager left, nothing turns the event into coins.
  EXPECT_EQ(Task("TellingTime"), 0);
}

TEST_F(CoinManagerTest, DisabledManagerPaysNothing) {
  coins->SetEnabled(false);
  EXPECT_EQ(Task("TellingTime"), 0);
  // A grant is ignored while disabled just as a task is, and it is not made up for later.
  EventManager::PlayerEvents().AddCoins(40);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
  coins->SetEnabled(true);
  EXPECT_EQ(Task("TellingTime"), 10);
}
