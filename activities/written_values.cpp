#include "activities/written_values.h"

#include "core/game_object_extensions.h"

void WrittenAnimatorBool::Set(engine::Animator& animator, const engine::AnimatorParameterName& name,
                              bool value) {
  if (&animator == animator_ && value == value_ && animator.parameterTable() == table_ &&
      animator.parametersVersion() == version_)
    return;
  animator.SetBool(name, value);
  animator_ = nullptr;
  if (!animator.HoldsBool(name, value)) return;
  animator_ = &animator;
  table_ = animator.parameterTable();
  version_ = animator.parametersVersion();
  value_ = value;
}

void WrittenLocalTurn::Turn(engine::Transform& transform, float angle) {
  if (&transform == settled_ && written_values::SameBits(angle, angle_) &&
      written_values::SameBits(transform.localRotation(), rotation_))
    return;
  const engine::Quaternion before = transform.localRotation();
  GameObjectExtensions::TurnToLocalZ(&transform, angle);
  rotation_ = transform.localRotation();
  angle_ = angle;
  settled_ = written_values::SameBits(before, rotation_) ? &transform : nullptr;
}
