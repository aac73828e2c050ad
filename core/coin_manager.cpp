/*
 * Turns activity and purse events into PlayerStatus::AddCoins calls. A completed task first
 * extends or restarts the streak, then looks up the multiplier and pays with it; plain grants and
 * removals use multiplier 1 and leave the streak alone. OnEnable and OnDisable must list the same
 * handlers.
 */
#include "core/coin_manager.h"

#include <cstdlib>
#include <limits>

#include "core/events/event_manager.h"
#include "core/log_util.h"
#include "core/player_status.h"
#include "core/reward_widgets.h"
#include "engine/log.h"

void CoinManager::OnEnable() {
  // A second manager is already on its way out: it must not pay every task twice meanwhile.
  if (IsDestroying() || gameObject()->IsDestroying()) return;
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.TaskCompletedEvent.Add(this, &CoinManager::OnTaskCompleted);
  activity.OnActivityDeregistered.Add(this, &CoinManager::OnActivityDeregistered);
  activity.FinishCurrentEvent.Add(this, &CoinManager::OnActivityFinish);
  PlayerEvents& player = EventManager::PlayerEvents();
  player.RemoveCoinsEvent.Add(this, &CoinManager::OnCoinsSpent);
  player.AddCoinsEvent.Add(this, &CoinManager::OnCoinsAdded);
}

void CoinManager::OnDisable() {
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.TaskCompletedEvent.Remove(this, &CoinManager::OnTaskCompleted);
  activity.OnActivityDeregistered.Remove(this, &CoinManager::OnActivityDeregistered);
  activity.FinishCurrentEvent.Remove(this, &CoinManager::OnActivityFinish);
  PlayerEvents& player = EventManager::PlayerEvents();
  player.RemoveCoinsEvent.Remove(this, &CoinManager::OnCoinsSpent);
  player.AddCoinsEvent.Remove(this, &CoinManager::OnCoinsAdded);
}

void CoinManager::ResetStreak() { currentStreak = KeyVal<std::string, int>(); }

int CoinManager::GetMultiplier() const {
  for (const ActivityStreak& row : activityStreaks) {
    if (row.activityType != currentStreak.Key) continue;
    // Both ends count: with a single range from 3 to 5, counts 3 and 5 get its multiplier, while 2
    // and 6 fall through to 1.
    for (const ActivityStreak::Streak& range : row.streaks)
      if (range.from <= currentStreak.Value && currentStreak.Value <= range.to)
        return range.multiplier;
    return 1;
  }
  return 1;
}

void CoinManager::OnTaskCompleted(const std::string& activityType, Task* task, int coins) {
  (void)task;
  // Reset comes before the count goes up, so after four tasks of one activity the first of another
  // counts 1, not 5.
  if (activityType != currentStreak.Key) ResetStreak();
  currentStreak.Key = activityType;
  // Stops at the largest int, as going past it would be undefined behaviour.
  if (currentStreak.Value < std::numeric_limits<int>::max()) ++currentStreak.Value;
  int m = GetMultiplier();
  LogUtil::NoticeJoined("Activity ", activityType, " streak ", std::to_string(currentStreak.Value),
                        " multiplier", std::to_string(m));
  // Paid before the pop-up is looked up, so a missing pop-up costs no coins.
  PlayerStatus::GetInstance().AddCoins(coins, m);
  if (StreakPopUp* popup = streakMultiplier.get()) {
    popup->PopMultiplier(m);
  } else {
    engine::Log::Warning("Streak multiplier reference is null. Cannot do pop multipler!");
  }
}

void CoinManager::OnActivityDeregistered(Activity* activity) {
  (void)activity;
  // Whichever activity deregisters, the streak ends.
  ResetStreak();
}

void CoinManager::OnActivityFinish() { ResetStreak(); }

void CoinManager::OnCoinsSpent(int coins) {
  // Removes the amount whatever its sign; the lowest int has no positive counterpart.
  int amount =
      coins == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(coins);
  // Both 30 and -30 arrive here as AddCoins(-30, 1).
  PlayerStatus::GetInstance().AddCoins(-amount, 1);
}

void CoinManager::OnCoinsAdded(int coins) { PlayerStatus::GetInstance().AddCoins(coins, 1); }
