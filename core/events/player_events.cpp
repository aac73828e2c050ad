/*
 * Logs each purse message and then raises it to the subscribers. No total is kept or checked here,
 * so amounts pass through exactly as the caller gave them.
 */
#include "core/events/player_events.h"

#include <string>

#include "core/log_util.h"

void PlayerEvents::AddCoins(int coinsEarned) {
  LogUtil::EventJoined("AddCoins ", std::to_string(coinsEarned));
  AddCoinsEvent.Raise(coinsEarned);
}

void PlayerEvents::RemoveCoins(int coinsSpent) {
  LogUtil::EventJoined("RemoveCoins ", std::to_string(coinsSpent));
  RemoveCoinsEvent.Raise(coinsSpent);
}

void PlayerEvents::UpdateUI() {
  LogUtil::Event("UpdateUI");
  UpdateUIEvent.Raise();
}

void PlayerEvents::CoinsChanged(int oldValue, int newValue) {
  // A change from 10 to 15 logs the pieces "CoinsChanged ", "10", " => " and "15".
  LogUtil::EventJoined("CoinsChanged ", std::to_string(oldValue), " => ", std::to_string(newValue));
  OnCoinsChangedEvent.Raise(oldValue, newValue);
}
