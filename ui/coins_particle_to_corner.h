// A coin burst that plays where it stands and then flies into the top-right corner of the
// screen, shrinking (or growing) to its configured scale.
#pragma once

#include "ui/particle_flight.h"

class CoinsParticleToCorner : public ParticleFlight {
 public:
  // One burst and flight; also the delayed call of a loop.
  void MoveParticle();

  // Distance of the goal from the screen's right and top edges, in pixels.
  float xOffset = 0.f;
  float yOffset = 0.f;
  bool stopOnLoop = false;

 protected:
  void Fly() override { MoveParticle(); }
  bool StopsOnLoop() const override { return stopOnLoop; }
  const char* LoopCallName() const override { return "MoveParticle"; }
};
