// Particle systems, headless: no particles are drawn, but a system keeps its playback state and
// time so that code that plays, pauses and stops bursts behaves as on a device.
#pragma once

#include "engine/component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  ParticleSystem() { PassUnlessPlaying(); }

  // Starts (or resumes after a pause) emitting. A stopped system restarts from time 0.
  void Play();
  // Freezes the system where it is; Play resumes it.
  void Pause();
  // Stops emitting and clears the playback time.
  void Stop();

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Seconds of playback since the last start (scaled game time times the simulation speed).
  float time() const { return time_; }

  // One cycle's length; a system that does not loop stops by itself after it.
  float duration = 5.f;
  bool loop = false;
  float simulationSpeed = 1.f;

 protected:
  void Update() override;

 private:
  // Only a playing system has work in Update: the others ask the frame walk to pass them by,
  // and Play is the one way back.
  void PassUnlessPlaying() { SetUpdateQuiet(!playing_); }

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.f;
};

}  // namespace engine
