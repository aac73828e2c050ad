/*
 * Answers questions about an event's STATE_ID changes by walking its change list and skipping
 * empty entries.
 */
#include "presentation/animation_event_info.h"

namespace CharacterAnimationGlobals {

using EType = AnimationChange::EAnimationEventType;

bool AnimationEventInfo::HasStateChange() const {
  for (auto& change : Changes)
    if (change && change->ChangeType == EType::STATE_ID) return true;
  return false;
}

bool AnimationEventInfo::DoesMatchState(const engine::AnimatorStateInfo& stateInfo) const {
  for (auto& change : Changes) {
    if (!change || change->ChangeType != EType::STATE_ID) continue;
    // Changes are shared through pointers, so a const event can store the hash, and its clones
    // find it already computed.
    if (change->AnimIdHash <= 0)
      change->AnimIdHash = engine::Animator::StringToHash(change->AnimId);
    if (stateInfo.shortNameHash == change->AnimIdHash) return true;
  }
  return false;
}

}  // namespace CharacterAnimationGlobals
