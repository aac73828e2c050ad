// A camera the director moves: snapped to poses or flown along transitions, turning towards its
// target at a limited rate. While the camera's virtual-camera brain is on, the brain drives it
// and this component does nothing; every director command switches the brain off.
#pragma once

#include <cstdint>

#include "engine/camera.h"
#include "engine/camera_brain.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "presentation/animation_event_info.h"
#include "presentation/cm_object.h"

class CMPosition;
class CMTransition;

class CMCamera : public CMObject {
 public:
  using Callback = CharacterAnimationGlobals::AnimationCallback;

  // The turning limits a transition takes when no director exists.
  static constexpr float DEFAULT_MAX_SPEED_DEGREES = 30.f;
  static constexpr float DEFAULT_MAX_ACCELERATION_DEGREES = 5.f;

  // --- Taken on creation
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::CameraBrain> lensdriveBrain;

  // --- Run time
  bool isDoingTransition = false;
  bool isReverse = false;
  float currentTransitionTime = 0.f;
  engine::Ref<CMTransition> currentTransition;
  engine::Ref<engine::Transform> currentLookAtTarget;
  Callback OnComplete;  // once, when the running transition ends or is cut short
  engine::Quaternion desiredRotation;
  float currentAngularSpeed = 0.f;  // degrees per second; kept between transitions
  float maxSpeedDegrees = 0.f;
  float maxAccelerationDegrees = 0.f;
  float startFOV = 45.f;
  float endFOV = 45.f;

  // Snaps to the pose (field of view 45) and turns towards its facing or target.
  void SetPosition(CMPosition* pos);
  // Flies the transition; a running one is finished first and its callback runs at once.
  void DoTransition(CMTransition* transition, bool doReverse, Callback onTransitionComplete);
  // Ends a running transition where it is and runs its callback.
  void Reset();
  void SetDesiredRotation(CMObject* cmObject, bool doReverse);
  void OverrideDesiredRotation(engine::Quaternion desiredRot) { desiredRotation = desiredRot; }
  void DisableLensdrive();
  void EnableLensdrive();
  bool IsDoingTransition() const { return isDoingTransition; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StepTransition(float dt);
  void StepRotation(float dt);
  void TurnTowardsDesired(float dt);

  // Everything a turning step reads and writes, compared bit for bit.
  struct RotationInputs {
    const engine::Transform* target = nullptr;
    engine::Vector3 targetPosition;
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Quaternion localRotation;
    engine::Quaternion parentRotation;
    engine::Quaternion desired;
    float speed = 0.f;
    float maxSpeed = 0.f;
    float maxAcceleration = 0.f;
    float dt = 0.f;
    int32_t snap = 0;
    int32_t unused = 0;  // fills the tail, which is compared too
  };
  static_assert(sizeof(RotationInputs) == sizeof(void*) + 28 * sizeof(float),
                "no padding: the inputs are compared byte for byte");
  RotationInputs GatherRotationInputs(float dt) const;
  // The last step changed nothing it reads, from these inputs.
  bool atRest_ = false;
  RotationInputs restInputs_;
  // The chain stamps of the camera and its target when the rest inputs were last found to
  // stand: while neither moved, their poses read as they did then.
  uint64_t restOwnStamp_ = 0;
  uint64_t restTargetStamp_ = 0;
  bool RestPosesStand(float dt) const;
  void NoteRestPoses();
  float FieldOfView() const;
  void SetFieldOfView(float fov);
};
