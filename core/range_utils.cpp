/*
 * Maps a 0-to-1 progress onto a range, one axis at a time for vectors, and sorts an angle into its
 * quadrant.
 */
#include "core/range_utils.h"

float RangeUtils::RangeProgress(float progress, float min, float max) {
  float v = min + engine::Mathf::Clamp01(progress) * (max - min);
  // Rounding in the sum can overshoot an end slightly; these checks return the exact limit.
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

engine::Vector3 RangeUtils::RangeProgress(float progress, engine::Vector3 min,
                                          engine::Vector3 max) {
  return {RangeProgress(progress, min.x, max.x), RangeProgress(progress, min.y, max.y),
          RangeProgress(progress, min.z, max.z)};
}

int RotationUtil::Quadrant(float value) {
  if (value >= 0.f && value < 90.f) return 1;
  if (value >= 90.f && value < 180.f) return 2;
  if (value >= 180.f && value < 270.f) return 3;
  return 4;
}
