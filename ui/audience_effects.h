// An effect beside a spectator: it plays its particles once after a random wait, and again after
// a new wait each time they have run out.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/particles.h"

class AudienceEffects : public engine::Component {
 public:
  // "Play" after the static delay and a random part of the random delay.
  void RandomPlay();
  // Also the delayed call.
  void Play();

  float staticDelay = 1.f;
  float randomDelay = 1.5f;
  engine::Ref<engine::ParticleSystem> particleSystem;
  bool playing = false;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
};
