/*
 * Finds the playing state again by comparing name hashes, since the state info an animator gives
 * out carries no clip, and answers that state's clip at full weight. The first state with the hash
 * wins.
 */
#include "engine/animator_clip_info.h"

namespace engine {

std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(const Animator& animator, int layer) {
  const AnimatorControllerPtr& controller = animator.runtimeAnimatorController();
  if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers().size())) return {};
  const int playing = animator.GetCurrentAnimatorStateInfo(layer).shortNameHash;
  for (const AnimatorState& state : controller->layers()[static_cast<size_t>(layer)].states)
    if (Animator::StringToHash(state.name) == playing)
      return state.motion ? std::vector<AnimatorClipInfo>{{state.motion, 1.f}}
                          : std::vector<AnimatorClipInfo>{};
  return {};
}

}  // namespace engine
