// A coin burst that plays where it stands and then flies into the top-right corner of the
// screen, shrinking (or growing) to its configured scale.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"

class CoinsParticleToCorner : public engine::Component {
 public:
  // From the current burst position.
  void Burst();
  void Burst(engine::Vector3 pos);
  // One burst and flight; also the delayed call of a loop.
  void MoveParticle();
  // Per-frame receivers of the flight.
  void Move(engine::Vector3 value, bool finished);
  void Scale(engine::Vector3 value, bool finished);

  std::string cameraTag;
  float duration = 1.5f;
  float moveDelay = 1.5f;
  // Distance of the goal from the screen's right and top edges, in pixels.
  float xOffset = 0.f;
  float yOffset = 0.f;
  float scale = 1.f;
  bool loop = false;
  float loopInterval = 0.f;
  bool stopOnLoop = false;
  // Fires one burst on the next frame and clears itself.
  bool debugTrigger = false;
  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Vector3 initalPos;

 protected:
  void Awake() override;
  void Update() override;
};
