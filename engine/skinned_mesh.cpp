/*
 * Converts the bone list between raw pointers and stored references, slot by slot.
 */
#include "engine/skinned_mesh.h"

namespace engine {

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  // Empty slots are pushed too, so indices still match.
  for (auto& b : bones_) out.push_back(b.get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
  bones_.clear();
  bones_.reserve(bones.size());
  for (Transform* b : bones) bones_.push_back(Ref<Transform>(b));
}

}  // namespace engine
