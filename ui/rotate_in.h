// Turns an element between its out and in rotations (Euler angles in degrees).
#pragma once

#include "engine/math.h"
#include "ui/transition_element.h"

class RotateIn : public SteppedTransitionElement {
 public:
  engine::Vector3 inRotation;
  engine::Vector3 outRotation;

  // The angle triples taken as vectors: the direction turned along the great circle, the length
  // blended linearly.
  static engine::Vector3 SlerpVector(engine::Vector3 from, engine::Vector3 to, float t);

 protected:
  void ApplyProgress(float eased) override;
};
