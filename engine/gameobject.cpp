/*
 * Caches each object's inherited activity against a global change count, and tells the world of
 * activity flips and new components.
 */
#include "engine/gameobject.h"

#include "engine/world.h"

namespace engine {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // Asked many times a frame, of objects deep in the hierarchy.
  if (activeKnownAt_ == activityChanges_) return activeKnown_;
  bool active = true;
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) {
      active = false;
      break;
    }
  activeKnown_ = active;
  activeKnownAt_ = activityChanges_;
  return active;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  // Outdates the answer just cached for `was`; without it the next query would return that same
  // value and no flip would show.
  ActivityMayHaveChanged();
  if (was != activeInHierarchy() && world_ && !IsDestroying()) world_->OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  raw->world_ = world_;
  components_.push_back(std::move(c));
  ShapeChanged();
  // Comes last, so the world gets a component already listed and with its back pointers set.
  if (world_) world_->OnComponentAttached(raw);
}

}  // namespace engine
