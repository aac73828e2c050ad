// A fresh profile on an in-memory store, for the profile's tests in every layer, and a spy on the
// purse's two events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"

class PlayerStatusTest : public ::testing::Test {
 protected:
  PlayerStatusTest() {
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  }
  engine::World world;
  engine::HeadlessPlatform platform{world};
  engine::ScopedLogCapture log;
};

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
