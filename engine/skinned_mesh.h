// Skinned meshes, headless: a mesh is a named asset, and the renderer keeps what the game swaps
// on it (shared mesh and material, local bounds, root bone, bone list). Nothing is deformed.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/transform.h"

namespace engine {

// Mesh geometry is content and not modelled; only its identity matters here.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};
using MeshPtr = std::shared_ptr<Mesh>;

// An axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const MeshPtr& sharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }

  Bounds localBounds() const { return bounds_; }
  void SetLocalBounds(Bounds b) { bounds_ = b; }

  // None once the bone's object is gone.
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* bone) { rootBone_ = Ref<Transform>(bone); }

  // Bone slots in skinning order; a slot may be empty (or read none after its object is gone).
  std::vector<Transform*> bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  int boneCount() const { return static_cast<int>(bones_.size()); }

 private:
  MeshPtr mesh_;
  Bounds bounds_;
  Ref<Transform> rootBone_;
  std::vector<Ref<Transform>> bones_;
};

}  // namespace engine
