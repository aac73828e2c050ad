// Scales an element between its out and in scales.
#pragma once

#include "engine/math.h"
#include "ui/transition_element.h"

class ScaleIn : public SteppedTransitionElement {
 public:
  void SetTransPos(float x, float y, float z);

  engine::Vector3 inScale = engine::Vector3::one();
  engine::Vector3 outScale = engine::Vector3::zero();

 protected:
  void ApplyProgress(float eased) override;
};
