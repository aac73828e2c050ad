#include "activities/subtree_shape.h"

#include "engine/gameobject.h"

namespace {

// The kinds answered for each type, by classifier, for the whole program: an answer comes from
// the type alone, and every clock number and hand of every room asks about the same few types.
struct KnownKinds {
  SubtreeShape::Classify classify;
  const std::type_info* type;
  SubtreeShape::Kinds kinds;
};
std::vector<KnownKinds>& ProgramKinds() {
  static std::vector<KnownKinds> known;
  return known;
}

}  // namespace

// By the type's identity: a type met under another identity is only worked out once more.
SubtreeShape::Kinds SubtreeShape::KindsOf(const engine::Component& c) {
  const std::type_info* type = &typeid(c);
  for (const auto& [known, kinds] : types_)
    if (known == type) return kinds;
  std::vector<KnownKinds>& program = ProgramKinds();
  Kinds kinds = 0;
  bool found = false;
  for (const KnownKinds& k : program)
    if (k.classify == classify_ && k.type == type) {
      kinds = k.kinds;
      found = true;
      break;
    }
  if (!found) {
    kinds = classify_(c);
    program.push_back({classify_, type, kinds});
  }
  types_.emplace_back(type, kinds);
  return kinds;
}

bool SubtreeShape::Matches(const engine::GameObject* root) {
  if (!root || root_.get() != root || !root_.IsAlive()) return false;
  if (outlined_ && OutlineHolds(root)) return true;
  outlined_ = false;
  size_t next = 0;
  if (!MatchFrom(root, 0, next)) return false;
  while (next < entries_.size() && !entries_[next].Counts()) ++next;
  if (next != entries_.size()) return false;
  DrawOutline(root);
  return true;
}

// The same objects holding the same components as when the subtree last matched: the walk would
// go as it went then, and find what it found, so the match stands while what it needs alive is.
bool SubtreeShape::OutlineHolds(const engine::GameObject* root) {
  size_t next = 0;
  if (!SameOutlineFrom(root, next) || next != outline_.size()) return false;
  // No destroy asked for since they were all found alive: none can be on its way out.
  const uint64_t destroys = engine::Object::DestroyRequests();
  if (destroys == aliveAt_) return true;
  for (const engine::Lifetime* life : countedLives_)
    if (!life->target || life->destroying) return false;
  aliveAt_ = destroys;
  return true;
}

bool SubtreeShape::SameOutlineFrom(const engine::GameObject* go, size_t& next) const {
  if (next >= outline_.size()) return false;
  const Outline& o = outline_[next++];
  // The last component alive says the object is the one outlined (its components go with it).
  const auto& components = go->components();
  const auto& children = go->transform()->children();
  if (o.object != go || children.size() != o.children || components.size() != o.components ||
      components.back().get() != o.last || !o.lastLife->target)
    return false;
  for (const engine::Transform* child : children)
    if (!SameOutlineFrom(child->gameObject(), next)) return false;
  return true;
}

// Drawn right after a full match (or a take with everything searched for alive).
void SubtreeShape::DrawOutline(const engine::GameObject* root) {
  outline_.clear();
  DrawOutlineFrom(root);
  aliveAt_ = engine::Object::DestroyRequests();
  outlined_ = true;
}

void SubtreeShape::DrawOutlineFrom(const engine::GameObject* go) {
  const auto& components = go->components();  // never empty: the transform comes first
  const engine::Component* last = components.back().get();
  const auto& children = go->transform()->children();
  outline_.push_back({go, children.size(), components.size(), last, last->lifetime()});
  for (const engine::Transform* child : children) DrawOutlineFrom(child->gameObject());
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
  countedLives_.clear();
  outlined_ = false;
  root_ = engine::Ref<const engine::GameObject>(root);
  if (!root) return;
  TakeFrom(root, 0);
  for (const Entry& e : entries_) {
    if (!e.Counts()) continue;
    // Taken with something searched for on its way out: such a shape never matches.
    if (!e.part.IsAlive()) {
      countedLives_.clear();
      return;
    }
    countedLives_.push_back(e.part.lifetime().get());
  }
  DrawOutline(root);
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
