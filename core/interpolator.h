// The four simple blend curves of the interpolation helpers, and the blend itself.
#pragma once

#include "engine/math.h"

// Stored as numbers in editor data: keep the values.
enum class Interpolator : int { Linear = 0, Smooth = 1, Smoother = 2, Sin = 3 };

// The value between `from` and `to` at progress p (clamped to 0..1) along `curve`. Vectors blend
// every component with the same factor.
float InterpolatorValue(Interpolator curve, float from, float to, float p);
engine::Vector2 InterpolatorValue(Interpolator curve, engine::Vector2 from, engine::Vector2 to,
                                  float p);
engine::Vector3 InterpolatorValue(Interpolator curve, engine::Vector3 from, engine::Vector3 to,
                                  float p);
