/*
 * Cycles one particle system: Awake stops it and schedules the first Play, and Update schedules
 * the next once the particles have stopped.
 */
#include "ui/audience_effects.h"

#include "engine/gameobject.h"
#include "engine/random.h"

void AudienceEffects::Awake() {
  particleSystem = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* particles = particleSystem.get()) {
    particles->Stop();
    // A looping system would not run out, and Update waits for that.
    particles->loop = false;
  }
  RandomPlay();
}

void AudienceEffects::RandomPlay() {
  // The defaults give a wait between 1 and 2.5 seconds.
  Invoke("Play", staticDelay + engine::Random::Range(0.f, randomDelay), &AudienceEffects::Play);
}

void AudienceEffects::Play() {
  playing = true;
  if (engine::ParticleSystem* particles = particleSystem.get()) particles->Play();
}

void AudienceEffects::Update() {
  engine::ParticleSystem* particles = particleSystem.get();
  if (!playing || (particles && !particles->isStopped())) return;
  playing = false;
  RandomPlay();
}

void AudienceEffects::OnDisable() {
  if (engine::ParticleSystem* particles = particleSystem.get()) particles->Stop();
  StopAllCoroutines();
  CancelInvoke();
}
