#include "ui/coins_particle_to_corner.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/particle_flight.h"

void CoinsParticleToCorner::Awake() {
  particleSystem = GetComponent<engine::ParticleSystem>();
  initalPos = transform()->position();
}

void CoinsParticleToCorner::Update() {
  if (!debugTrigger) return;
  debugTrigger = false;
  Burst();
}

void CoinsParticleToCorner::Burst() { MoveParticle(); }

void CoinsParticleToCorner::Burst(engine::Vector3 pos) {
  initalPos = pos;
  MoveParticle();
}

void CoinsParticleToCorner::MoveParticle() {
  engine::Camera* camera = ComponentProvider::GetCameraByTag(cameraTag);
  if (!camera) {
    engine::Log::Error("Camera with tag " + cameraTag + " not found");
    return;
  }
  StopAllCoroutines();
  engine::ParticleSystem* particles = particleSystem.get();
  if (particles) particles->Pause();
  transform()->SetPosition(initalPos);
  transform()->SetLocalScale(engine::Vector3::one());
  if (particles) particles->Play();

  engine::Vector2 corner(static_cast<float>(engine::Screen::width()) - xOffset,
                         static_cast<float>(engine::Screen::height()) - yOffset);
  engine::Vector3 goal =
      GameObjectExtensions::_GetScreenToWorldPosition(gameObject(), camera, corner);
  StartParticleFlight(this, goal, scale);
}

void CoinsParticleToCorner::Move(engine::Vector3 value, bool finished) {
  transform()->SetPosition(value);
  if (!finished) return;
  engine::ParticleSystem* particles = particleSystem.get();
  if (!loop) {
    if (particles) particles->Stop();
    return;
  }
  if (stopOnLoop && particles) particles->Stop();
  Invoke("MoveParticle", loopInterval, &CoinsParticleToCorner::MoveParticle);
}

void CoinsParticleToCorner::Scale(engine::Vector3 value, bool finished) {
  (void)finished;
  transform()->SetLocalScale(value);
}
