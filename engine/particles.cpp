/*
 * Moves a playback clock between playing, paused and stopped, refreshing after each transition
 * whether the frame walk may skip Update.
 */
#include "engine/particles.h"

#include "engine/time.h"

namespace engine {

void ParticleSystem::Play() {
  // Only a stopped system restarts its clock; resuming or calling Play again keeps the time.
  if (!playing_ && !paused_) time_ = 0.f;
  playing_ = true;
  paused_ = false;
  PassUnlessPlaying();
}

void ParticleSystem::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  PassUnlessPlaying();
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0.f;
  PassUnlessPlaying();
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += Time::deltaTime() * simulationSpeed;
  if (!loop && time_ >= duration) {
    playing_ = false;
    time_ = 0.f;
    PassUnlessPlaying();
  }
}

}  // namespace engine
