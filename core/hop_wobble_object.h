// An idle hint on a scene or interface object, in an endless cycle while enabled: a random wait,
// a hop up along its up direction, a wobble between two turns, and again. Disabling it puts the
// object back where it rested.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

class HopWobbleObject : public engine::Component {
 public:
  static constexpr float HOP_DURATION = 0.5f;
  static constexpr float SHAKE_DURATION = 0.75f;
  static constexpr int NUM_SHAKE_CYCLES = 4;
  static constexpr float MIN_WAIT_TIME = 0.5f;
  static constexpr float MAX_WAIT_TIME = 1.5f;

  // Restarts the cycle with a new wait, keeping the resting pose.
  void StartSequence();
  void TriggerHop() { hopTimer = HOP_DURATION; }
  void TriggerWobble() { shakeTimer = SHAKE_DURATION; }
  // The waiting step alone.
  void UpdateWait();

  engine::Vector3 maxShakeRot;  // local Euler angles (editor data)
  engine::Vector3 minShakeRot;
  float hopHeight = 0.f;
  engine::Vector3 hopStart;    // the resting local position
  engine::Vector3 defaultRot;  // the resting local Euler angles
  float waitTimer = 0.f;
  float shakeTimer = 0.f;
  float hopTimer = 0.f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void UpdateHop();
  void UpdateWobble();
};
