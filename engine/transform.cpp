#include "engine/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gameobject.h"
#include "engine/recent_pairs.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

namespace {
uint64_t g_poseStamp = 0;  // counts every change of every transform

// Most levels of a scene are not turned. Turning a point by the identity adds only products
// with its zero axis, which leave a finite, non-zero coordinate exactly as it was; a zero
// coordinate could come out with the other sign, and infinities make NaN, so those take the
// full sums.
bool Unturned(const Quaternion& q) { return q.x == 0.f && q.y == 0.f && q.z == 0.f && q.w == 1.f; }
bool KeptByIdentity(float a) { return a != 0.f && std::isfinite(a); }
Vector3 Turned(const Quaternion& q, Vector3 v) {
  if (Unturned(q) && KeptByIdentity(v.x) && KeptByIdentity(v.y) && KeptByIdentity(v.z)) return v;
  return q * v;
}
}  // namespace

uint64_t Transform::NextStamp() { return ++g_poseStamp; }

namespace {

// The local rotation SetEulerZ leaves, by everything it is worked out from: the parent's world
// rotation, the local rotation it starts from and the z angle, bit for bit. The sums are pure,
// so any transform of any world may take an answer another one left; a different question that
// falls on the same entry takes its place.
struct EulerZAnswer {
  bool used = false;
  bool parented = false;
  float z = 0.f;
  Quaternion parentRotation;
  Quaternion from;
  Quaternion to;
};
RecentPairs<EulerZAnswer, 7> g_eulerZ;

uint32_t EulerZHash(bool parented, const Quaternion& parentRotation, const Quaternion& from,
                    float z) {
  uint32_t words[9];
  std::memcpy(words, &parentRotation, 16);
  std::memcpy(words + 4, &from, 16);
  std::memcpy(words + 8, &z, 4);
  uint32_t h = parented ? 0x85EBCA6Bu : 0u;
  for (uint32_t w : words) h = (h ^ w) * 0x9E3779B1u;
  return h;
}

}  // namespace

void Transform::SetEulerZ(float z) {
  static_assert(sizeof(Quaternion) == 16);
  const bool parented = parent_ != nullptr;
  const Quaternion parentRotation = parented ? parent_->rotation() : Quaternion{0, 0, 0, 0};
  const uint32_t place = g_eulerZ.Place(EulerZHash(parented, parentRotation, localRotation_, z));
  if (const EulerZAnswer* a = g_eulerZ.Find(place, [&](const EulerZAnswer& e) {
        return e.used && e.parented == parented && SameBits(e.z, z) &&
               SameBits(e.parentRotation, parentRotation) && SameBits(e.from, localRotation_);
      })) {
    SetLocalRotationExactly(a->to);
    return;
  }
  const Quaternion from = localRotation_;
  const Vector3 e = eulerAngles();
  SetEulerAngles({e.x, e.y, z});
  g_eulerZ.Put(place, {true, parented, z, parentRotation, from, localRotation_});
}

Quaternion Transform::EulerOf(Vector3 e) {
  if (!eulerMemo_ || !SameBits(e, eulerIn_)) {
    eulerIn_ = e;
    eulerOut_ = Quaternion::Euler(e);
    eulerMemo_ = true;
  }
  return eulerOut_;
}

Vector3 Transform::localEulerAngles() const {
  if (!localEulerMemo_ || !SameBits(localRotation_, localEulerIn_)) {
    localEulerIn_ = localRotation_;
    localEulerOut_ = localRotation_.eulerAngles();
    localEulerMemo_ = true;
  }
  return localEulerOut_;
}

void Transform::MarkMoved() {
  if (placementStale_ && rotationStale_) return;
  placementStale_ = rotationStale_ = eulerStale_ = true;
  for (Transform* c : children_) c->MarkMoved();
}

void Transform::RefreshRotation() const {
  worldRotation_ = parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
  rotationStale_ = false;
}

void Transform::RefreshPlacement() const {
  if (parent_) {
    worldPosition_ = parent_->TransformPointThroughChain(localPosition_);
    worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldScale_ = localScale_;
  }
  placementStale_ = false;
}

Vector3 Transform::position() const {
  if (placementStale_) RefreshPlacement();
  return worldPosition_;
}

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  if (rotationStale_) RefreshRotation();
  return worldRotation_;
}

Vector3 Transform::eulerAngles() const {
  if (eulerStale_) {
    worldEuler_ = rotation().eulerAngles();
    eulerStale_ = false;
  }
  return worldEuler_;
}

void Transform::SetRotation(Quaternion world) {
  SetLocalRotationExactly(parent_ ? (Quaternion::Inverse(parent_->rotation()) * world).normalized()
                                  : world.normalized());
}

Vector3 Transform::lossyScale() const {
  if (placementStale_) RefreshPlacement();
  return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (toWorld_.at == 0 || !SameBits(local, toWorld_.in) || ChainChanged() > toWorld_.at) {
    toWorld_.in = local;
    toWorld_.out = TransformPointThroughChain(local);
    toWorld_.at = NextStamp();
  }
  return toWorld_.out;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  if (toLocal_.at == 0 || !SameBits(world, toLocal_.in) || ChainChanged() > toLocal_.at) {
    toLocal_.in = world;
    toLocal_.out = InverseTransformPointThroughChain(world);
    toLocal_.at = NextStamp();
  }
  return toLocal_.out;
}

Vector3 Transform::TransformPointThroughChain(Vector3 local) const {
  // Level by level from this one up, in one loop rather than a call per level.
  Vector3 v = local;
  for (const Transform* t = this; t; t = t->parent_)
    v = Turned(t->localRotation_, Vector3::Scale(v, t->localScale_)) + t->localPosition_;
  return v;
}

Vector3 Transform::IntoLevel(Vector3 v) const {
  v = Turned(Quaternion::Inverse(localRotation_), v - localPosition_);
  // Most levels are not scaled, and a division by one gives back what it divides.
  if (localScale_.x == 1.f && localScale_.y == 1.f && localScale_.z == 1.f) return v;
  auto div = [](float a, float s) { return s != 0.f ? a / s : 0.f; };
  return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::InverseTransformPointThroughChain(Vector3 world) const {
  // From the root down to this level: the chain is gathered first, a deep one in parts.
  constexpr int kGathered = 16;
  const Transform* chain[kGathered];
  int n = 0;
  const Transform* t = this;
  for (; t && n < kGathered; t = t->parent_) chain[n++] = t;
  Vector3 v = t ? t->InverseTransformPointThroughChain(world) : world;
  while (n > 0) v = chain[--n]->IntoLevel(v);
  return v;
}

std::vector<Transform*>& Transform::siblings() {
  return parent_ ? parent_->children_ : gameObject()->scene_->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();

  auto& old = siblings();
  old.erase(std::remove(old.begin(), old.end(), this), old.end());
  if (parent_) parent_->ChildrenChanged();
  parent_ = newParent;
  GameObject::ActivityMayHaveChanged();
  GameObject::ShapeChanged();
  Touch();
  Scene* scene = newParent ? newParent->gameObject()->scene_ : go->scene_;
  if (newParent) {
    newParent->children_.push_back(this);
  } else {
    scene->roots_.push_back(this);
  }
  // The whole subtree now belongs to the new parent's scene.
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->scene_ = scene;
    for (Transform* c : t->children_) stack.push_back(c);
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
    auto div = [](float a, float s) { return s != 0.f ? a / s : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  Touch();
  if (go->world()) go->world()->OnHierarchyChanged();
  if (wasActive != go->activeInHierarchy() && go->world()) go->world()->OnActiveChanged(go);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
  auto& sib = const_cast<Transform*>(this)->siblings();
  auto it = std::find(sib.begin(), sib.end(), this);
  return it == sib.end() ? 0 : static_cast<int>(it - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& sib = siblings();
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  GameObject::ShapeChanged();
  if (parent_) parent_->ChildrenChanged();
  if (World* w = gameObject()->world()) w->OnHierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblings().size())); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
