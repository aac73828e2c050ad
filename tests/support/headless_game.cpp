/*
 * Sets the preference store and the random seed in the constructor's body, after the world's
 * creation has reset process-wide state.
 */
#include "tests/support/headless_game.h"

#include <memory>

#include "engine/preferences.h"
#include "engine/random.h"

namespace test_support {

HeadlessGame::HeadlessGame(const HeadlessGameOptions& options) : platform(world, options.step) {
  if (!options.keepPreferences)
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  if (options.seed) engine::Random::Seed(*options.seed);
}

}  // namespace test_support
