// Progress along a range and the quadrant of an angle.
#pragma once

#include "engine/math.h"

class RangeUtils {
 public:
  // min + clamp(progress, 0, 1) * (max - min), kept within [min, max].
  static float RangeProgress(float progress, float min, float max);
  static engine::Vector3 RangeProgress(float progress, engine::Vector3 min, engine::Vector3 max);
};

class RotationUtil {
 public:
  // 1 for [0, 90), 2 for [90, 180), 3 for [180, 270), 4 for everything else (270 and above, and
  // negative values).
  static int Quadrant(float value);
};
