// Core's own sound effects (the curtains' woosh) are played by the audio service, a layer above.
// The service installs its player when its code is in the program; without one, core is silent.
#pragma once

#include <string_view>

namespace SoundEffects {

using Player = void (*)(std::string_view audioEventId);
void Install(Player player);
// Plays the audio event through the installed player, if any.
void Play(std::string_view audioEventId);

}  // namespace SoundEffects
