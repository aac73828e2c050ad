#include "core/sound_effects.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
SoundEffects::Player player = nullptr;
}  // namespace

void SoundEffects::Install(Player p) { player = p; }

void SoundEffects::Play(std::string_view audioEventId) {
  if (player) player(audioEventId);
}
