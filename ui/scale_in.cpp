/*
 * Blends scale without clamping, so easing may overshoot; SetTransPos sets the scale, not the
 * position.
 */
#include "ui/scale_in.h"

#include "engine/transform.h"

void ScaleIn::SetTransPos(float x, float y, float z) { transform()->SetLocalScale({x, y, z}); }

void ScaleIn::ApplyProgress(float eased) {
  engine::Vector3 s = engine::Vector3::LerpUnclamped(outScale, inScale, eased);
  SetTransPos(s.x, s.y, s.z);
}
