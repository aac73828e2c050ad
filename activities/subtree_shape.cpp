#include "activities/subtree_shape.h"

#include "engine/gameobject.h"

// By the type's identity: a type met under another identity is only worked out once more.
SubtreeShape::Kinds SubtreeShape::KindsOf(const engine::Component& c) {
  const std::type_info* type = &typeid(c);
  for (const auto& [known, kinds] : types_)
    if (known == type) return kinds;
  const Kinds kinds = classify_(c);
  types_.emplace_back(type, kinds);
  return kinds;
}

bool SubtreeShape::Matches(const engine::GameObject* root) {
  if (!root || root_.get() != root || !root_.IsAlive()) return false;
  size_t next = 0;
  if (!MatchFrom(root, 0, next)) return false;
  while (next < entries_.size() && !entries_[next].Counts()) ++next;
  return next == entries_.size();
}

void SubtreeShape::SkipUncounted(const engine::Component* c, size_t& next) const {
  while (next < entries_.size() && !entries_[next].Counts() && entries_[next].raw != c) ++next;
}

// The walk of a search: the object's own components, then each child's subtree in turn. The
// objects and the components searched for must come as remembered; components of no interest
// may have come or gone.
bool SubtreeShape::MatchFrom(const engine::GameObject* go, uint32_t depth, size_t& next) {
  const engine::Component* self = go->transform();
  for (const auto& owned : go->components()) {
    const engine::Component* c = owned.get();
    SkipUncounted(c, next);
    if (next < entries_.size() && entries_[next].raw == c) {
      const Entry& e = entries_[next++];
      // The same address may hold a newer component once the remembered one is gone.
      if (e.Counts() ? !e.part.IsAlive() : e.part.get() != c) return false;
      if (e.object != (c == self) || (e.object && e.depth != depth)) return false;
      continue;
    }
    // Not remembered here: only a component of no interest may be new.
    if (c == self || KindsOf(*c) != 0) return false;
  }
  for (const engine::Transform* child : go->transform()->children())
    if (!MatchFrom(child->gameObject(), depth + 1, next)) return false;
  return true;
}

void SubtreeShape::Take(const engine::GameObject* root) {
  entries_.clear();
  root_ = engine::Ref<const engine::GameObject>(root);
  if (root) TakeFrom(root, 0);
}

void SubtreeShape::TakeFrom(const engine::GameObject* go, uint32_t depth) {
  const engine::Component* self = go->transform();
  for (const auto& owned : go->components()) {
    engine::Component* c = owned.get();
    const bool object = c == self;
    entries_.push_back({c, engine::Ref<engine::Component>(c), object ? depth : 0, object,
                        object ? Kinds{0} : KindsOf(*c)});
  }
  for (const engine::Transform* child : go->transform()->children())
    TakeFrom(child->gameObject(), depth + 1);
}
