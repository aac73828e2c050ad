// What the coin bursts share: a particle burst that restarts where it was put, then, after its
// move delay, flies to a goal over its duration on the smooth curve while scaling from 1 to its
// configured scale; at the end it stops, or with looping set starts over after its interval.
// Each burst says how it finds its goal.
#pragma once

#include <functional>
#include <string>

#include "core/reward_widgets.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"

class ParticleFlight : public CoinBurst {
 public:
  // From the current burst position.
  void Burst() override;
  void Burst(engine::Vector3 pos) override;
  // Per-frame receivers of the flight.
  void Move(engine::Vector3 value, bool finished);
  void Scale(engine::Vector3 value, bool finished);

  std::string cameraTag;
  float duration = 1.5f;
  float moveDelay = 1.5f;
  float scale = 1.f;
  bool loop = false;
  float loopInterval = 0.f;
  // Fires one burst on the next frame and clears itself. Editor data: read from the first frame
  // on; later, set it through RequestDebugBurst.
  bool debugTrigger = false;
  void RequestDebugBurst();
  engine::Ref<engine::ParticleSystem> particleSystem;
  engine::Vector3 initalPos;

 protected:
  void Awake() override;
  void Update() override;
  // One burst and flight (the burst's own named operation; also its loop's delayed call).
  virtual void Fly() = 0;
  // Whether a loop stops the particles before it starts over.
  virtual bool StopsOnLoop() const = 0;
  // The delayed-call name of the loop.
  virtual const char* LoopCallName() const = 0;
  // Puts the burst back at its start and plays it, then flies to the goal that `goal` answers
  // from there.
  void Launch(const std::function<engine::Vector3()>& goal);

 private:
  // After the move delay: the flight to the launch's goal and the scaling, side by side.
  void StartFlight();
  engine::Vector3 flightGoal_;
  engine::Vector3 flightScale_;
};
