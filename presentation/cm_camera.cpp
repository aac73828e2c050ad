/*
 * Moves a camera by snapping it to a pose or flying it along a transition, and turns it towards
 * its target at a limited rate. SetPosition and DoTransition first call Reset, which ends any
 * running flight, and switch the brain off, because Update does nothing while the brain is
 * enabled. Update moves the position and field of view before the rotation, so the turn is worked
 * out from where the camera now stands. Once a turning step changes nothing, later steps are
 * skipped until one of its inputs changes.
 */
#include "presentation/cm_camera.h"

#include <algorithm>
#include <cmath>

#include "core/easings.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/same_bits.h"
#include "engine/time.h"
#include "presentation/camera_manager.h"
#include "presentation/cm_transition.h"

// The components are looked up before the base call registers the camera, so whoever gets it from
// CameraManager finds them filled in.
void CMCamera::Awake() {
  cam = GetComponent<engine::Camera>();
  lensdriveBrain = GetComponent<engine::CameraBrain>();
  CMObject::Awake();
}

float CMCamera::FieldOfView() const {
  const engine::Camera* c = cam.get();
  return c ? c->fieldOfView : 45.f;
}

void CMCamera::SetFieldOfView(float fov) {
  if (engine::Camera* c = cam.get()) c->fieldOfView = fov;
}

void CMCamera::DisableLensdrive() {
  if (engine::CameraBrain* brain = lensdriveBrain.get()) brain->SetEnabled(false);
}

void CMCamera::EnableLensdrive() {
  if (engine::CameraBrain* brain = lensdriveBrain.get()) brain->SetEnabled(true);
}

// Leaves the look-at target, desired rotation and angular speed alone, so the camera goes on
// turning after a flight ends.
void CMCamera::Reset() {
  const bool wasTransitioning = isDoingTransition;
  Callback done = OnComplete;
  isDoingTransition = false;
  isReverse = false;
  currentTransitionTime = 0.f;
  currentTransition.Reset();
  startFOV = endFOV = FieldOfView();
  OnComplete.Reset();
  // Runs last, from a copy: the callback may start the next flight on this camera, as CMSequence
  // does, and clearing the fields afterwards would wipe that flight out.
  if (wasTransitioning) done.Invoke();
}

// A null pose still ends the running flight and switches the brain off; the camera then stays
// where it is.
void CMCamera::SetPosition(CMPosition* pos) {
  Reset();
  DisableLensdrive();
  if (!pos) return;
  transform()->SetPosition(pos->transform()->position());
  SetFieldOfView(45.f);
  // Must follow the move, since the direction to a target is measured from the camera's position.
  SetDesiredRotation(pos, false);
}

void CMCamera::DoTransition(CMTransition* transition, bool doReverse,
                            Callback onTransitionComplete) {
  engine::Log::Notice("CMCamera.DoTransition. Cam: [" + name() + "]. Trans: [" +
                      (transition ? transition->name() : std::string("NULL")) + "]");
  Reset();
  DisableLensdrive();
  // The callback is not run for a null transition, which is why CMSequence checks for null before
  // calling.
  if (!transition) return;
  isDoingTransition = true;
  isReverse = doReverse;
  currentTransition = transition;
  currentTransitionTime = 0.f;
  currentLookAtTarget = doReverse ? transition->lookAtTargetOut : transition->lookAtTargetIn;
  startFOV = static_cast<float>(transition->startFOV);
  endFOV = static_cast<float>(transition->endFOV);
  // The start value also when reversed: the blend takes over on the next frame.
  SetFieldOfView(startFOV);
  transform()->SetPosition(doReverse ? transition->GetEndPos() : transition->GetStartPos());
  // Stored only after Reset above, which clears OnComplete and would drop the new callback.
  OnComplete = std::move(onTransitionComplete);
  if (CameraManager::Exists()) {
    const CameraManager* director = CameraManager::Instance();
    // The limits are read once per flight, so a change on the director takes effect at the next
    // transition.
    maxSpeedDegrees = director->RotateMaxSpeedDegrees;
    maxAccelerationDegrees = director->RotateAccelerationSpeedDegrees;
  } else {
    maxSpeedDegrees = DEFAULT_MAX_SPEED_DEGREES;
    maxAccelerationDegrees = DEFAULT_MAX_ACCELERATION_DEGREES;
  }
  SetDesiredRotation(transition, doReverse);
}

void CMCamera::SetDesiredRotation(CMObject* cmObject, bool doReverse) {
  if (!cmObject) return;
  engine::Transform* target =
      (doReverse ? cmObject->lookAtTargetOut : cmObject->lookAtTargetIn).get();
  // A kept target is followed by every later turning step; null means the object's own rotation is
  // the fixed goal.
  currentLookAtTarget = target;
  if (target) {
    const engine::Vector3 towards = target->position() - transform()->position();
    // A camera standing exactly on its target has no direction to look in, so the earlier desired
    // rotation stays.
    if (towards.sqrMagnitude() > 0.f) desiredRotation = engine::Quaternion::LookRotation(towards);
  } else {
    desiredRotation = cmObject->transform()->rotation();
  }
  doSnapRotation = cmObject->doSnapRotation;
  if (doSnapRotation) transform()->SetRotation(desiredRotation);
}

void CMCamera::Update() {
  if (const engine::CameraBrain* brain = lensdriveBrain.get())
    if (brain->enabled()) return;
  const float dt = engine::Time::deltaTime();
  if (isDoingTransition) StepTransition(dt);
  StepRotation(dt);
}

// Advances the flight by one frame. The eased value e is the place on the path: it runs from 0 to
// 1 forwards and from 1 to 0 in reverse.
void CMCamera::StepTransition(float dt) {
  const CMTransition* transition = currentTransition.get();
  if (!transition) {
    // Its scene went away mid-flight: the flight ends where it is.
    Reset();
    return;
  }
  currentTransitionTime += dt;
  // No time to fly (or a frame without time): straight to the end instead of dividing by zero.
  const bool atOnce = transition->transitionTime <= 0.f || dt <= 0.f;
  const float t =
      atOnce ? 1.f : engine::Mathf::Clamp01(currentTransitionTime / transition->transitionTime);
  // With a 2 s transition and 0.5 s flown, t is 0.25: forwards eases 0.25, reverse eases 0.75 with
  // its own curve.
  float e = isReverse ? Easings::Interpolate(1.f - t, transition->reverseEasing)
                      : Easings::Interpolate(t, transition->forwardEasing);
  // A curve that stops short of its end point still ends when the time is up.
  if (t >= 1.f) e = isReverse ? 0.f : 1.f;
  // The field of view is held between its two ends, while the position below takes e unclamped and
  // may pass the ends of the path. From 45 to 60 degrees, e = 0.5 gives 52.5.
  SetFieldOfView(startFOV + engine::Mathf::Clamp01(e) * (endFOV - startFOV));
  transform()->SetPosition(transition->PointAt(e));
  // Keep this last: Reset runs the callback, which may already have set up the next flight in
  // these same fields.
  if ((!isReverse && e >= 1.f) || (isReverse && e <= 0.f)) Reset();
}

// Anything TurnTowardsDesired comes to read or write must be added here and to RestPosesStand, or
// a resting camera would miss the change.
CMCamera::RotationInputs CMCamera::GatherRotationInputs(float dt) const {
  const engine::Transform* self = transform();
  RotationInputs in;
  in.target = currentLookAtTarget.get();
  in.targetPosition = in.target ? in.target->position() : engine::Vector3();
  in.position = self->position();
  in.rotation = self->rotation();
  in.localRotation = self->localRotation();
  in.parentRotation = self->parent() ? self->parent()->rotation() : engine::Quaternion();
  in.desired = desiredRotation;
  in.speed = currentAngularSpeed;
  in.maxSpeed = maxSpeedDegrees;
  in.maxAcceleration = maxAccelerationDegrees;
  in.dt = dt;
  in.snap = doSnapRotation ? 1 : 0;
  return in;
}

// The inputs that are not poses read as at rest, and neither pose has moved since.
bool CMCamera::RestPosesStand(float dt) const {
  const RotationInputs& r = restInputs_;
  const engine::Transform* target = currentLookAtTarget.get();
  // The target is compared first, so the stored target stamp is only held against the object it
  // was taken from.
  return target == r.target && transform()->chainChangeStamp() == restOwnStamp_ &&
         (!target || target->chainChangeStamp() == restTargetStamp_) &&
         engine::SameBits(desiredRotation, r.desired) &&
         engine::SameBits(currentAngularSpeed, r.speed) &&
         engine::SameBits(maxSpeedDegrees, r.maxSpeed) &&
         engine::SameBits(maxAccelerationDegrees, r.maxAcceleration) &&
         engine::SameBits(dt, r.dt) && (doSnapRotation ? 1 : 0) == r.snap;
}

// Call only when the current inputs equal restInputs_, because the target is taken from there and
// the stamps vouch for those poses.
void CMCamera::NoteRestPoses() {
  restOwnStamp_ = transform()->chainChangeStamp();
  const engine::Transform* target = restInputs_.target;
  restTargetStamp_ = target ? target->chainChangeStamp() : 0;
}

void CMCamera::StepRotation(float dt) {
  // A step is a pure function of these inputs and writes only among them: once a step left them
  // all as they were, another step from the same inputs would too.
  if (atRest_ && RestPosesStand(dt)) return;
  const RotationInputs before = GatherRotationInputs(dt);
  // Something moved or was rewritten but every value came out the same: take fresh stamps so the
  // next frame can use the short check again.
  if (atRest_ && engine::SameBits(before, restInputs_)) {
    NoteRestPoses();
    return;
  }
  TurnTowardsDesired(dt);
  const RotationInputs after = GatherRotationInputs(dt);
  // Speed is among the inputs, so a camera still gaining or losing speed does not count as
  // resting.
  atRest_ = engine::SameBits(before, after);
  if (!atRest_) return;
  restInputs_ = before;
  NoteRestPoses();
}

// Sets a goal speed from the remaining angle, moves the current speed towards it by the
// acceleration limit, then turns by that speed.
void CMCamera::TurnTowardsDesired(float dt) {
  engine::Transform* self = transform();
  if (const engine::Transform* target = currentLookAtTarget.get()) {
    const engine::Vector3 towards = target->position() - self->position();
    if (towards.sqrMagnitude() > 0.f) desiredRotation = engine::Quaternion::LookRotation(towards);
  }
  if (doSnapRotation) {
    self->SetRotation(desiredRotation);
    return;
  }
  const float angle = engine::Quaternion::Angle(self->rotation(), desiredRotation);
  // The goal speed falls off as the angle closes, which eases the turn out. With a maximum of 30,
  // an angle of 30 degrees gives 15 degrees per second; 90 or more gives the full 30.
  const float targetSpeed =
      maxSpeedDegrees * std::sin(std::min(angle, 90.f) * engine::Mathf::Deg2Rad);
  // With an acceleration of 5 and a frame of 0.02 s the speed changes by at most 0.1 degrees per
  // second.
  currentAngularSpeed =
      engine::Mathf::MoveTowards(currentAngularSpeed, targetSpeed, maxAccelerationDegrees * dt);
  self->SetRotation(engine::Quaternion::RotateTowards(self->rotation(), desiredRotation,
                                                      currentAngularSpeed * dt));
}
