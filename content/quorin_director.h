// The guide's director as the theatre holds it, with the moves of the guide's state machine it
// asks for by name, and the guide's tap target.
#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class Transform;
}  // namespace engine
class QuorinAnimationManager;

// His talking gestures, the praise he chooses from, the special idles, the celebration dances'
// music, and the configured events behind them.
QuorinAnimationManager* AddQuorinDirector();
// The triggers, states and bools those ids name: talking gestures, praise moves, special idles,
// the numbered dances "Success 01" to "Success 07", the violin and the pump.
void AddDirectorMoves(engine::AnimatorController& controller);
// A collider on the guide that takes taps in the telling-time room.
void AddQuorinTapTarget(engine::Transform* quorin);
