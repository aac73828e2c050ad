/*
 * Skips repeated animator writes, remembering one only after the parameter confirms it.
 */
#include "activities/written_values.h"

void WrittenAnimatorBool::Set(engine::Animator& animator, const engine::AnimatorParameterName& name,
                              bool value) {
  if (Holds(animator, value)) return;
  animator.SetBool(name, value);
  // Forgets first, so an unconfirmed write is repeated next time.
  animator_ = nullptr;
  if (!animator.HoldsBool(name, value)) return;
  animator_ = &animator;
  stamp_ = animator.parameterStamp();
  value_ = value;
}
