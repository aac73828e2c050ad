#include "activities/written_values.h"

#include "core/game_object_extensions.h"

void WrittenAnimatorBool::Set(engine::Animator& animator, const engine::AnimatorParameterName& name,
                              bool value) {
  if (&animator == animator_ && value == value_ && animator.parameterStamp() == stamp_) return;
  animator.SetBool(name, value);
  animator_ = nullptr;
  if (!animator.HoldsBool(name, value)) return;
  animator_ = &animator;
  stamp_ = animator.parameterStamp();
  value_ = value;
}

void WrittenLocalTurn::Turn(engine::Transform& transform, float angle) {
  if (&transform == settled_ && engine::SameBits(angle, angle_) &&
      engine::SameBits(transform.localRotation(), rotation_))
    return;
  const engine::Quaternion before = transform.localRotation();
  GameObjectExtensions::TurnToLocalZ(&transform, angle);
  rotation_ = transform.localRotation();
  angle_ = angle;
  settled_ = engine::SameBits(before, rotation_) ? &transform : nullptr;
}
