// A particle burst that plays at a given position and then flies to a target object, as that
// object is seen by another camera.
#pragma once

#include <string>

#include "engine/gameobject.h"
#include "ui/particle_flight.h"

class ParticlesToTarget : public ParticleFlight {
 public:
  // One burst and flight; also the delayed call of a loop.
  void MoveObject();

  std::string targetCameraTag;
  engine::Ref<engine::GameObject> target;
  bool clearOnLoop = false;

 protected:
  void Fly() override { MoveObject(); }
  bool StopsOnLoop() const override { return clearOnLoop; }
  const char* LoopCallName() const override { return "MoveObject"; }
};
