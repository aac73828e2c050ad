#include "core/interpolator.h"

#include <cmath>

namespace {

// Each curve keeps its own blend form: Smooth weighs both ends, the others add a share of the
// difference. The forms differ in their last bits, and callers compare end values exactly.
float Blend(Interpolator curve, float from, float to, float p) {
  float t = engine::Mathf::Clamp01(p);
  switch (curve) {
    case Interpolator::Smooth: {
      float s = 3.f * t * t - 2.f * t * t * t;
      return s * to + (1.f - s) * from;
    }
    case Interpolator::Smoother:
      return from +
             (6.f * t * t * t * t * t - 15.f * t * t * t * t + 10.f * t * t * t) * (to - from);
    case Interpolator::Sin:
      return from + std::sin(t * engine::Mathf::PI / 2.f) * (to - from);
    case Interpolator::Linear:
      break;
  }
  return from + t * (to - from);
}

}  // namespace

float InterpolatorValue(Interpolator curve, float from, float to, float p) {
  return Blend(curve, from, to, p);
}

engine::Vector2 InterpolatorValue(Interpolator curve, engine::Vector2 from, engine::Vector2 to,
                                  float p) {
  return {Blend(curve, from.x, to.x, p), Blend(curve, from.y, to.y, p)};
}

engine::Vector3 InterpolatorValue(Interpolator curve, engine::Vector3 from, engine::Vector3 to,
                                  float p) {
  return {Blend(curve, from.x, to.x, p), Blend(curve, from.y, to.y, p),
          Blend(curve, from.z, to.z, p)};
}
