// Angle arithmetic on screen-plane vectors.
#pragma once

#include "engine/math.h"

class VectorExtensions {
 public:
  // Degrees between the vector and straight up (0, 1): 0 to 180, negative when x < 0; a vector
  // shorter than 1e-15 gives 0.
  static float AngleFromUp(engine::Vector2 vector);
};
