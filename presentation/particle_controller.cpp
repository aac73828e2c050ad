/*
 * Plays or stops the particle systems collected from one object and its children.
 */
#include "presentation/particle_controller.h"

#include <vector>

#include "engine/borrowed_vector.h"
#include "engine/gameobject.h"
#include "engine/particles.h"

void ParticleController::SetEmitting(bool isOn) {
  // Each thread has its own list, so calls on different threads never share it.
  thread_local std::vector<engine::ParticleSystem*> storage;  // kept between calls
  engine::BorrowedVector systems(storage);
  if (engine::GameObject* go = gameObject())
    go->GetComponentsInChildren<engine::ParticleSystem>(*systems, true);
  for (engine::ParticleSystem* ps : *systems) {
    if (isOn)
      ps->Play();
    else
      ps->Stop();
  }
}
