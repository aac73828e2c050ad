/*
 * Turns an element by blending its Euler triples as vectors, direction and length apart. From (0,
 * 0, 90) to (0, 90, 0), halfway gives about (0, 63.6, 63.6), still of length 90.
 */
#include "ui/rotate_in.h"

#include <cmath>

#include "engine/transform.h"

engine::Vector3 RotateIn::SlerpVector(engine::Vector3 from, engine::Vector3 to, float t) {
  float lenFrom = from.magnitude();
  float lenTo = to.magnitude();
  float length = lenFrom + (lenTo - lenFrom) * t;
  // A near-zero vector has no direction to turn, and dividing by its length would blow up.
  if (lenFrom < 1e-6f || lenTo < 1e-6f) return engine::Vector3::LerpUnclamped(from, to, t);
  engine::Vector3 a = from / lenFrom;
  engine::Vector3 b = to / lenTo;
  // Rounding can push the dot product just past 1, where acos gives NaN.
  float dot = engine::Mathf::Clamp(engine::Vector3::Dot(a, b), -1.f, 1.f);
  float angle = std::acos(dot);
  // Nearly parallel vectors give a cross product too small for a reliable axis.
  if (angle < 1e-5f) return engine::Vector3::LerpUnclamped(a, b, t).normalized() * length;
  engine::Vector3 axis = engine::Vector3::Cross(a, b);
  if (axis.sqrMagnitude() < 1e-12f) {
    // Opposite directions: turn about any axis at right angles to them.
    axis = engine::Vector3::Cross(
        a, std::fabs(a.x) < 0.9f ? engine::Vector3::right() : engine::Vector3::up());
  }
  axis = axis.normalized();
  // Rodrigues' rotation of a about the axis by t x angle.
  float theta = angle * t;
  float c = std::cos(theta), s = std::sin(theta);
  engine::Vector3 turned = a * c + engine::Vector3::Cross(axis, a) * s +
                           axis * (engine::Vector3::Dot(axis, a) * (1.f - c));
  return turned.normalized() * length;
}

void RotateIn::ApplyProgress(float eased) {
  transform()->SetLocalEulerAngles(SlerpVector(outRotation, inRotation, eased));
}
