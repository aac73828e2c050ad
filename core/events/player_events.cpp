#include "core/events/player_events.h"

#include <string>

#include "core/log_util.h"

void PlayerEvents::AddCoins(int coinsEarned) {
  LogUtil::Event("AddCoins " + std::to_string(coinsEarned));
  AddCoinsEvent.Raise(coinsEarned);
}

void PlayerEvents::RemoveCoins(int coinsSpent) {
  LogUtil::Event("RemoveCoins " + std::to_string(coinsSpent));
  RemoveCoinsEvent.Raise(coinsSpent);
}

void PlayerEvents::UpdateUI() {
  LogUtil::Event("UpdateUI");
  UpdateUIEvent.Raise();
}

void PlayerEvents::CoinsChanged(int oldValue, int newValue) {
  LogUtil::Event("CoinsChanged " + std::to_string(oldValue) + " => " + std::to_string(newValue));
  OnCoinsChangedEvent.Raise(oldValue, newValue);
}
