// The coin purse.
#pragma once

#include "core/events/hub_event.h"

class PlayerEvents {
 public:
  HubEvent<int> AddCoinsEvent;     // coins earned
  HubEvent<int> RemoveCoinsEvent;  // coins spent
  HubEvent<> UpdateUIEvent;
  HubEvent<int, int> OnCoinsChangedEvent;  // old total, new total

  void AddCoins(int coinsEarned);
  void RemoveCoins(int coinsSpent);
  void UpdateUI();
  void CoinsChanged(int oldValue, int newValue);
};
