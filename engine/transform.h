// Position, rotation and scale of a scene object relative to its parent, and the object's place
// in the hierarchy (parent and ordered children). Every GameObject has exactly one, created with
// it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/same_bits.h"

namespace engine {

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 v) {
    if (SameBits(v, localPosition_)) return;
    localPosition_ = v;
    Touch();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { SetLocalRotationExactly(q.normalized()); }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotationExactly(EulerOf(e)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 v) {
    if (SameBits(v, localScale_)) return;
    localScale_ = v;
    Touch();
  }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 e) { SetRotation(EulerOf(e)); }
  // SetEulerAngles with the world Euler x and y kept and z given. Hints turn the same way again
  // and again: recent answers are remembered.
  void SetEulerZ(float z);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const {
    return Quaternion::Inverse(rotation()) * world;
  }
  // Turns by Euler degrees about the local axes.
  void Rotate(Vector3 euler) { SetLocalRotation(localRotation_ * Quaternion::Euler(euler)); }
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up()) {
    SetRotation(Quaternion::LookRotation(worldPoint - position(), up));
  }

  Transform* parent() const { return parent_; }
  // Moves this object under `newParent` (nullptr: to the root of its scene). With
  // worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // The latest change of this transform or of any ancestor (stamps only grow): while it reads
  // the same, the world pose and every conversion through the chain are as they were.
  uint64_t chainChangeStamp() const { return ChainChanged(); }
  // The latest change of this transform's own values or parent: the chain's stamp is the later
  // of this and the parent's chain stamp, so children of one parent can share the walk above.
  uint64_t changeStamp() const { return changed_; }
  // The latest change among the children (stamps only grow): a child's local values, or a child
  // coming, going or changing place. While it reads the same, the children are the same ones,
  // in the same order, with the same local values.
  uint64_t childrenChangeStamp() const { return childrenChanged_; }
  // Whether the world position and scale are known since the chain last moved: reading them then
  // works nothing out.
  bool placementKnown() const { return !placementStale_; }

 protected:
  bool TakesPartInFrames() const override { return false; }

 private:
  friend class World;
  friend class GameObject;
  std::vector<Transform*>& siblings();
  // A local value of this transform or of an ancestor changed, or the parent did: the world
  // pose of this subtree is worked out again when next read. Stops at subtrees already wholly
  // stale (a stale part of a transform is stale in all its descendants too).
  void MarkMoved();
  // The world rotation, and the world position with the scale, are worked out apart: a turn
  // read alone leaves the position's sums through the chain undone, and the other way round.
  void RefreshRotation() const;
  void RefreshPlacement() const;

  // Setting a value a transform already has (bit for bit: engine::SameBits) moves nothing.
  void SetLocalRotationExactly(Quaternion q) {
    if (SameBits(q, localRotation_)) return;
    localRotation_ = q;
    Touch();
  }
  // A local value or the parent of this transform changed.
  void Touch() {
    changed_ = NextStamp();
    if (parent_) parent_->childrenChanged_ = changed_;
    MarkMoved();
  }
  // A child came, went or changed place.
  void ChildrenChanged() { childrenChanged_ = NextStamp(); }
  static uint64_t NextStamp();
  // The latest change of this transform or of any ancestor: a point worked out through the
  // chain is still right while this is not later than when it was worked out. Inline: asked
  // for many times a frame, mostly of shallow chains.
  uint64_t ChainChanged() const {
    uint64_t latest = changed_;
    for (const Transform* t = parent_; t; t = t->parent_)
      if (t->changed_ > latest) latest = t->changed_;
    return latest;
  }
  // The chain's sums themselves, exactly as they have always been done.
  Vector3 TransformPointThroughChain(Vector3 local) const;
  Vector3 InverseTransformPointThroughChain(Vector3 world) const;
  // A point given in the parent's space brought into this transform's own.
  Vector3 IntoLevel(Vector3 parentPoint) const;
  // Quaternion::Euler, remembering its last answer: rigs set the same angles frame after frame.
  Quaternion EulerOf(Vector3 e);

  // The last answer of a conversion through the chain, with when it was worked out.
  struct PointMemo {
    Vector3 in;
    Vector3 out;
    uint64_t at = 0;  // 0: none yet
  };

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The world pose as last worked out, by the same sums as reading it afresh.
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  mutable Vector3 worldEuler_;
  mutable bool placementStale_ = true;  // worldPosition_ and worldScale_
  mutable bool rotationStale_ = true;
  mutable bool eulerStale_ = true;

  uint64_t changed_ = NextStamp();  // a new transform is newer than any memo
  uint64_t childrenChanged_ = 0;
  mutable PointMemo toWorld_;
  mutable PointMemo toLocal_;
  // The last Euler angles turned into a rotation, and the last local rotation turned into
  // Euler angles (pure sums, so a bit-equal input gives the same answer).
  Vector3 eulerIn_;
  Quaternion eulerOut_;
  bool eulerMemo_ = false;
  mutable Quaternion localEulerIn_;
  mutable Vector3 localEulerOut_;
  mutable bool localEulerMemo_ = false;
};

}  // namespace engine
