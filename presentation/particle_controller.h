// Switches the particle systems of an object and its children on and off together.
#pragma once

#include "engine/component.h"

class ParticleController : public engine::Component {
 public:
  // Plays, or stops and clears, every particle system of the object and its children
  // (inactive ones included).
  void SetEmitting(bool isOn);
};
