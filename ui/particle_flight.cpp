#include "ui/particle_flight.h"

#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "engine/transform.h"

void ParticleFlight::Awake() {
  particleSystem = GetComponent<engine::ParticleSystem>();
  initalPos = transform()->position();
}

void ParticleFlight::Update() {
  if (!debugTrigger) {
    // The editor's trigger has been looked at; from now on only a request wakes the update.
    SetUpdateQuiet(true);
    return;
  }
  debugTrigger = false;
  Burst();
}

void ParticleFlight::RequestDebugBurst() {
  debugTrigger = true;
  SetUpdateQuiet(false);
}

void ParticleFlight::Burst() { Fly(); }

void ParticleFlight::Burst(engine::Vector3 pos) {
  initalPos = pos;
  Fly();
}

void ParticleFlight::Launch(const std::function<engine::Vector3()>& goal) {
  // A burst starts over: the running flight and a loop's pending restart both give way to it.
  StopAllCoroutines();
  CancelInvoke(LoopCallName());
  engine::ParticleSystem* particles = particleSystem.get();
  if (particles) particles->Pause();
  transform()->SetPosition(initalPos);
  transform()->SetLocalScale(engine::Vector3::one());
  if (particles) particles->Play();

  flightGoal_ = goal();
  flightScale_ = engine::Vector3(scale, scale, scale);
  // These routines run on this component and stop with it (and with the next launch, which
  // stops them before it replaces the goal), so a plain pointer is safe, and small enough to
  // be held without heap work.
  MonobehavioursExtensions::PlayDelayed(
      this, [this] { StartFlight(); }, moveDelay);
}

void ParticleFlight::StartFlight() {
  MonobehavioursExtensions::Interpolate(
      this, duration, [this](engine::Vector3 v, bool done) { Move(v, done); },
      transform()->position(), flightGoal_, Interpolator::Smooth);
  MonobehavioursExtensions::Interpolate(
      this, duration, [this](engine::Vector3 v, bool done) { Scale(v, done); },
      engine::Vector3::one(), flightScale_, Interpolator::Smooth);
}

void ParticleFlight::Move(engine::Vector3 value, bool finished) {
  transform()->SetPosition(value);
  if (!finished) return;
  engine::ParticleSystem* particles = particleSystem.get();
  if (!loop) {
    if (particles) particles->Stop();
    return;
  }
  if (StopsOnLoop() && particles) particles->Stop();
  Invoke(LoopCallName(), loopInterval, [this] { Fly(); });
}

void ParticleFlight::Scale(engine::Vector3 value, bool finished) {
  (void)finished;
  transform()->SetLocalScale(value);
}
