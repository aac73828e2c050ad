#include "presentation/particle_controller.h"

#include "engine/gameobject.h"
#include "engine/particles.h"

void ParticleController::SetEmitting(bool isOn) {
  for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
    if (isOn)
      ps->Play();
    else
      ps->Stop();
  }
}
