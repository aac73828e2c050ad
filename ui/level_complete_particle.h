// Marks a particle system (confetti and the like) that plays, with a pop, whenever a level-complete
// celebration asks for its particles. Every marked system of every loaded scene is in one list.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/particles.h"

class LevelCompleteParticle : public engine::Component {
 public:
  // Every marked system, in the order marked; destroyed ones leave at the next play.
  static std::vector<engine::Ref<engine::ParticleSystem>>& levelCompleteParticles();
  // Each listed system plays, with the audio event "Pop" up to 0.2 s later.
  static void PlayLevelCompleteParticles();

  // The particle system of its own object, taken when it starts; none without one.
  engine::Ref<engine::ParticleSystem> levelCompleteparticleSystem;

 protected:
  void Start() override;
  void OnDestroy() override;
};
