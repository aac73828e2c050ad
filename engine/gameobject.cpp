#include "engine/gameobject.h"

#include "engine/world.h"

namespace engine {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject()->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  if (was != activeInHierarchy() && world_ && !IsDestroying()) world_->OnActiveChanged(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->world_ = world_;
  components_.push_back(std::move(c));
  if (world_) world_->OnComponentAttached(raw);
}

}  // namespace engine
