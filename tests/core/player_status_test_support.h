// A fresh profile on an in-memory store, for the profile's tests in every layer, and a spy on the
// purse's two events.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "tests/support/headless_game.h"

class PlayerStatusTest : public test_support::HeadlessGameTest {};

// Records every raise of the purse's refresh and coins-changed events.
struct PurseSpy {
  int refreshes = 0;
  std::vector<std::pair<int, int>> changes;
  PurseSpy() {
    EventManager::PlayerEvents().UpdateUIEvent.Add([this] { ++refreshes; });
    EventManager::PlayerEvents().OnCoinsChangedEvent.Add(
        [this](int o, int n) { changes.emplace_back(o, n); });
  }
};
