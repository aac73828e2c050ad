/*
 * Signs the unsigned angle by x: (-1, 0) gives -90.
 */
#include "core/vector_extensions.h"

float VectorExtensions::AngleFromUp(engine::Vector2 vector) {
  float angle = engine::Vector2::Angle({0.f, 1.f}, vector);
  return vector.x < 0.f ? -angle : angle;
}
