// Swipe direction and tap position helpers for gestures.
#pragma once

#include "engine/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

class DirectionCalculator {
 public:
  enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3 };

  // The world point `camera` shows at the tap, at the object's depth.
  static engine::Vector3 TapToVector3(engine::Vector2 tapPosition, engine::GameObject* gameObject,
                                      engine::Camera* camera);
  // Horizontal when the sideways movement is the larger, otherwise vertical (so equal movement
  // and no movement read as vertical; no movement gives Down).
  static Direction GetSwipeDirection(engine::Vector2 firstPos, engine::Vector2 lastPos);
};
