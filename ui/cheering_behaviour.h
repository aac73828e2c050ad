// One spectator of the audience: while active it jumps again and again, swaying to one side on
// the way up, with heights and sways scaled by its intensity.
#pragma once

#include <random>

#include "core/interpolator.h"
#include "engine/component.h"
#include "engine/math.h"

class CheeringBehaviour : public engine::Component {
 public:
  float Intensity() const { return intensity; }
  void SetIntensity(float value) { intensity = engine::Mathf::Clamp01(value); }

  // One cheer: a jump of a random height, up and down, then a short random pause. Also the
  // delayed call of the next cheer.
  void DoACheer();
  // -1 or 1 at random.
  int RandomInvert();
  // Per-frame receivers of the jump and the sway.
  void StartJumpMovement(engine::Vector3 position, bool finished);
  void FinishJumpMovement(engine::Vector3 position, bool finished);
  void StartDisplacementMovement(float value, bool finished);
  void FinishDisplacementMovement(float value, bool finished);

  Interpolator interpolator = Interpolator::Linear;
  float maxCheeringInterval = 0.3f;
  float minJump = 0.f;
  float maxJump = 3.f;
  float maxDisplacement = 0.2f;
  float minDuration = 0.3f;
  // The duration of the highest jump, and the longest half-jump.
  float speedFactor = 1.2f;
  float intensity = 1.f;
  float duration = 0.f;      // the half-jump of the current cheer
  float displacement = 0.f;  // the current sway
  engine::Vector3 jumpFrom;  // the resting local position
  engine::Vector3 jumpTo;
  std::mt19937 random;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Moves the spectator by `offset` along its own x axis.
  void Sway(float offset);
  float swayTarget_ = 0.f;
};
