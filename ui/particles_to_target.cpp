#include "ui/particles_to_target.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/particle_flight.h"

void ParticlesToTarget::Awake() {
  particleSystem = GetComponent<engine::ParticleSystem>();
  initalPos = transform()->position();
}

void ParticlesToTarget::Update() {
  if (!debugTrigger) return;
  debugTrigger = false;
  Burst();
}

void ParticlesToTarget::Burst() { MoveObject(); }

void ParticlesToTarget::Burst(engine::Vector3 pos) {
  initalPos = pos;
  MoveObject();
}

void ParticlesToTarget::MoveObject() {
  engine::Camera* camera = ComponentProvider::GetCameraByTag(cameraTag);
  if (!camera) {
    engine::Log::Error("Camera with tag " + cameraTag + " not found");
    return;
  }
  engine::Camera* targetCamera = ComponentProvider::GetCameraByTag(targetCameraTag);
  if (!targetCamera) {
    engine::Log::Error("Camera with tag " + targetCameraTag + " not found");
    return;
  }
  engine::GameObject* goalObject = target.get();
  if (!goalObject) {
    engine::Log::Error("ParticlesToTarget: No target set on [" + gameObject()->name() + "]");
    return;
  }
  StopAllCoroutines();
  engine::ParticleSystem* particles = particleSystem.get();
  if (particles) particles->Pause();
  transform()->SetPosition(initalPos);
  transform()->SetLocalScale(engine::Vector3::one());
  if (particles) particles->Play();

  engine::Vector3 seen = targetCamera->WorldToScreenPoint(goalObject->transform()->position());
  engine::Vector3 goal = GameObjectExtensions::_GetScreenToWorldPosition(
      gameObject(), camera, engine::Vector2(seen.x, seen.y));
  StartParticleFlight(this, goal, scale);
}

void ParticlesToTarget::Move(engine::Vector3 value, bool finished) {
  transform()->SetPosition(value);
  if (!finished) return;
  engine::ParticleSystem* particles = particleSystem.get();
  if (!loop) {
    if (particles) particles->Stop();
    return;
  }
  if (clearOnLoop && particles) particles->Stop();
  Invoke("MoveObject", loopInterval, &ParticlesToTarget::MoveObject);
}

void ParticlesToTarget::Scale(engine::Vector3 value, bool finished) {
  (void)finished;
  transform()->SetLocalScale(value);
}
