#include "ui/coins_particle_to_corner.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/transform.h"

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
  engine::Vector3 goalScale(scale, scale, scale);
  engine::Ref<CoinsParticleToCorner> self(this);
  MonobehavioursExtensions::_PlayDelayed(
      this,
      [self, goal, goalScale] {
        CoinsParticleToCorner* me = self.get();
        if (!me) return;
        MonobehavioursExtensions::_Interpolate(
            me, me->duration,
            [self](engine::Vector3 v, bool done) {
              if (auto* m = self.get()) m->Move(v, done);
            },
            me->transform()->position(), goal, Interpolator::Smooth);
        MonobehavioursExtensions::_Interpolate(
            me, me->duration,
            [self](engine::Vector3 v, bool done) {
              if (auto* m = self.get()) m->Scale(v, done);
            },
            engine::Vector3::one(), goalScale, Interpolator::Smooth);
      },
      moveDelay);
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
