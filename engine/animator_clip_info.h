// What an animator plays on a layer: the clips of its current state with their names and
// lengths. During a cross-fade the current state is the one being left.
//
//   for (const auto& info : engine::GetCurrentAnimatorClipInfo(*animator, 0))
//     total += info.clip->length;
#pragma once

#include <vector>

#include "engine/animator.h"

namespace engine {

struct AnimatorClipInfo {
  AnimationClipPtr clip;
  float weight = 1.f;
};

// Empty for a bad layer, an animator without controller, or a state without a clip.
std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(const Animator& animator, int layer);

}  // namespace engine
