// Where the camera stands: the main camera's poses and flights.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Makes the camera directable and adds its resting pose "DefaultPosition".
void AddCameraDirection(engine::GameObject* mainCamera);
// The flight "Tutorial_TT_Transition" in to the clock face and back.
void AddTutorialCameraFlight(engine::Transform* room);
