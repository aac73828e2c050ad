// A particle burst that plays at a given position and then flies to a target object, as that
// object is seen by another camera.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"

class ParticlesToTarget : public engine::Component {
 public:
  void Burst();
  void Burst(engine::Vector3 pos);
  // One burst and flight; also the delayed call of a loop.
  void MoveObject();
  void Move(engine::Vector3 value, bool finished);
  void Scale(engine::Vector3 value, bool finished);

  std::string cameraTag;
  std::string targetCameraTag;
  engine::Ref<engine::GameObject> target;
  float duration = 1.5f;
  float moveDelay = 1.5f;
  float scale = 1.f;
  bool loop = false;
  float loopInterval = 0.f;
  bool clearOnLoop = false;
  bool debugTrigger = false;
  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Vector3 initalPos;

 protected:
  void Awake() override;
  void Update() override;
};
