// A scene object: name, tag, layer, active flag, a transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/transform.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    ++renames_;
  }
  // Counts the renames of any object: while it stays the same, every object keeps its name.
  static uint64_t Renames() { return renames_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  World* world() const { return world_; }

  // Counts the changes of any object's components, parent or place among its siblings: while it
  // and Object::DestroyRequests() stand, every subtree holds the same objects and components in
  // the same order, all alive, so a search in it finds what it found before.
  static uint64_t ShapeChanges() { return shapeChanges_; }

  bool activeSelf() const { return activeSelf_; }
  // Counts the changes of any object's activity or parent: while it stays the same, activeSelf
  // and activeInHierarchy are unchanged for every object.
  static uint64_t ActivityChanges() { return activityChanges_; }
  bool activeInHierarchy() const;
  // Runs OnEnable / OnDisable (and a pending Awake) across the subtree whose activity changes.
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  // First component that is a T (or derives from it).
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  // First component whose concrete type is exactly T.
  template <class T>
  T* GetComponentExact() const {
    for (auto& c : components_)
      if (!c->destroyed_ && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the children depth first. Inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), for callers that keep the storage between calls.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children())
      ch->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as last worked out, good while no object's activity and no parent changed
  // anywhere since (the count of such changes was `activeKnownAt_`).
  static inline uint64_t activityChanges_ = 1;
  static inline uint64_t renames_ = 0;
  static inline uint64_t shapeChanges_ = 0;
  static void ActivityMayHaveChanged() { ++activityChanges_; }
  static void ShapeChanged() { ++shapeChanges_; }
  mutable uint64_t activeKnownAt_ = 0;
  mutable bool activeKnown_ = false;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t registryIndex_ = 0;  // slot in the world's object list
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

// Whether any subtree could have changed its shape since a caller last saw one as it remembered
// it: while neither count has moved, a search that matched then would match now.
class ShapeWatch {
 public:
  bool Unchanged() const {
    return known_ && shapes_ == GameObject::ShapeChanges() &&
           destroys_ == Object::DestroyRequests();
  }
  void Seen() {
    known_ = true;
    shapes_ = GameObject::ShapeChanges();
    destroys_ = Object::DestroyRequests();
  }
  void Forget() { known_ = false; }

 private:
  bool known_ = false;
  uint64_t shapes_ = 0;
  uint64_t destroys_ = 0;
};

}  // namespace engine
