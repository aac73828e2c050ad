/*
 * Reduces a swipe to one of four directions by comparing its end points, and passes tap conversion
 * on to GameObjectExtensions.
 */
#include "core/direction_calculator.h"

#include <cmath>

#include "core/game_object_extensions.h"

engine::Vector3 DirectionCalculator::TapToVector3(engine::Vector2 tapPosition,
                                                  engine::GameObject* gameObject,
                                                  engine::Camera* camera) {
  return GameObjectExtensions::GetScreenToWorldPosition(gameObject, camera, tapPosition);
}

DirectionCalculator::Direction DirectionCalculator::GetSwipeDirection(engine::Vector2 firstPos,
                                                                      engine::Vector2 lastPos) {
  float dx = lastPos.x - firstPos.x;
  float dy = lastPos.y - firstPos.y;
  // Sizes choose the axis, then order chooses the side: (0, 0) to (30, -40) is vertical, and the
  // falling y gives Down.
  if (std::fabs(dx) > std::fabs(dy))
    return firstPos.x < lastPos.x ? Direction::Right : Direction::Left;
  return firstPos.y < lastPos.y ? Direction::Up : Direction::Down;
}
