// Where the guide and the camera stand: the theatre stage's walkable ground, the main camera's
// poses and flights, the guide's default spot in the telling-time room, and the turn hint drawn
// over the clock face.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The navigation area of the stage floor.
inline constexpr const char* STAGE_WALKABLE_AREA = "Stage";

// The stage floor as walkable ground, on the theatre's stage object.
void AddStageWalkableArea(engine::GameObject* stage);
// Makes the camera directable and adds its resting pose "DefaultPosition".
void AddCameraDirection(engine::GameObject* mainCamera);
// The flight "Tutorial_TT_Transition" in to the clock face and back.
void AddTutorialCameraFlight(engine::Transform* room);
// The guide's default spot in the telling-time room.
void AddGuideDefaultSpot(engine::Transform* room);
// The turn hint over the clock face: its marker's circular path and its two arrows.
void AddFullRotationHelper(engine::Transform* clock);
