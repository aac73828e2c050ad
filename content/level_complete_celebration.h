// The telling-time room's level-complete celebration: its panels, lock, labels and level buttons,
// and the camera's celebration flight "Celebration_TT" over the guide's spot.
#pragma once

#include <memory>

namespace engine {
class Transform;
}
class CMSequence;

// The celebration with its panels and buttons, under the room.
void AddLevelCompleteCelebration(engine::Transform* room);
// The flight's transitions, under the room (they come and go with it).
void AddCelebrationCameraFlight(engine::Transform* room);
// The camera director's sequence that plays them (editor data of the director).
std::shared_ptr<CMSequence> CelebrationCameraSequence();
