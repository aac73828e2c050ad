// The set-up almost every test of a running game shares: a fresh world (whose creation resets the
// game's process-wide state), the headless platform driving it, the log captured for the test to
// read, and an empty in-memory preference store; optionally a fixed random seed. Only engine/
// headers are used, so every layer's tests may take it.
//
//   class CoinManagerTest : public test_support::HeadlessGameTest { ... };  // TEST_F
//   CurtainsTest() : HeadlessGameTest({.step = 0.05f}) { ... }
//
//   test_support::HeadlessGame game({.seed = 42});  // a plain TEST
//   auto& [world, platform, log] = game;
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/headless.h"
#include "engine/log.h"
#include "engine/world.h"

namespace test_support {

struct HeadlessGameOptions {
  // Seconds per frame; the platform's default.
  float step = 1.f / 30.f;
  // Seeds Random when set.
  std::optional<uint32_t> seed = std::nullopt;
  // Plays on the store already set instead of a fresh one: the same device started again.
  bool keepPreferences = false;
};

// Built in this order: world, platform, log capture, then the preference store and the seed.
// It holds exactly these three members so that a plain TEST can bind them by name.
class HeadlessGame {
 public:
  explicit HeadlessGame(const HeadlessGameOptions& options = {});

  engine::World world;
  engine::HeadlessPlatform platform;
  engine::ScopedLogCapture log;
};

// Base of the gtest fixtures: every case runs in its own HeadlessGame, reached from the fixture
// and the test bodies as `world`, `platform` and `log`.
class HeadlessGameTest : public ::testing::Test, public HeadlessGame {
 protected:
  explicit HeadlessGameTest(const HeadlessGameOptions& options = {}) : HeadlessGame(options) {}
};

}  // namespace test_support
