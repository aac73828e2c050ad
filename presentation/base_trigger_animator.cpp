/*
 * Reads the lengths of the clips that the animator's first layer is playing at the moment of the
 * call, so the results change as the state machine moves on, and are 0 without an animator.
 */
#include "presentation/base_trigger_animator.h"

#include "engine/animator_clip_info.h"

float BaseTriggerAnimator::Duration(std::string_view animationName) const {
  const engine::Animator* a = animator.get();
  if (!a) return 0.f;
  for (const engine::AnimatorClipInfo& info : engine::GetCurrentAnimatorClipInfo(*a, 0))
    if (info.clip && info.clip->name == animationName) return info.clip->length;
  return 0.f;
}

float BaseTriggerAnimator::TotalDuration() const {
  const engine::Animator* a = animator.get();
  if (!a) return 0.f;
  // Clips that play together each count with their full length, whatever their share in a blend.
  float total = 0.f;
  for (const engine::AnimatorClipInfo& info : engine::GetCurrentAnimatorClipInfo(*a, 0))
    if (info.clip) total += info.clip->length;
  return total;
}
