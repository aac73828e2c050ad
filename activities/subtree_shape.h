// What searches of an object's subtree would find, remembered: the objects of the subtree in
// the order a search visits them, each with its depth, and the components the owner searches
// for, in that order. While the subtree still matches (every object and every such component
// the same, in the same places, all alive), each of the owner's searches would find what it
// found when the shape was taken, so the owner may keep those results instead of searching
// again. Components of other types may come and go meanwhile without mattering.
//
// A match also outlines the subtree: its objects in walk order, each with its component count and
// last component. Components are only ever appended to an object and only taken away after
// their handles read none, so while the last one outlined is alive and still last, at the same
// count, the object holds exactly what it held; a subtree whose every object does so has the
// shape it had, and only the liveness of what is searched for is looked at again.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

class SubtreeShape {
 public:
  // A bit for each of the owner's searches that would find the component (0: none would). It
  // must answer from the component's type alone, as a checked downcast does: its answers are
  // kept for the whole program.
  using Kinds = uint8_t;
  using Classify = Kinds (*)(const engine::Component&);

  explicit SubtreeShape(Classify classify) : classify_(classify) {}

  // Whether `root`'s subtree matches the shape last taken of it. False before the first Take
  // and for another root.
  bool Matches(const engine::GameObject* root);
  // Remembers `root`'s subtree as it is now.
  void Take(const engine::GameObject* root);

 private:
  // Every component is remembered: those of no interest only to be passed by cheaply.
  struct Entry {
    const engine::Component* raw = nullptr;  // compared first; `part` says it is still that one
    engine::Ref<engine::Component> part;
    uint32_t depth = 0;   // for an object's transform: the object's depth below the root
    bool object = false;  // the transform of an object of the subtree
    Kinds kinds = 0;
    bool Counts() const { return object || kinds != 0; }
  };
  // An object of the subtree, in walk order, as the last match left it.
  struct Outline {
    const engine::GameObject* object;
    size_t children;  // with the walk order, the place of every object in the tree
    size_t components;
    const engine::Component* last;
    std::shared_ptr<engine::Lifetime> lastLife;  // kept: the match reads it after the last goes
  };
  bool MatchFrom(const engine::GameObject* go, uint32_t depth, size_t& next);
  // Whether every object outlined still holds what it held, with the same children.
  bool SameOutlineFrom(const engine::GameObject* go, size_t& next) const;
  // Whether the outline stands and every component searched for is still alive.
  bool OutlineHolds(const engine::GameObject* root);
  void DrawOutline(const engine::GameObject* root);
  void DrawOutlineFrom(const engine::GameObject* go);
  // Passes by remembered components of no interest other than `c` (gone, or moved).
  void SkipUncounted(const engine::Component* c, size_t& next) const;
  void TakeFrom(const engine::GameObject* go, uint32_t depth);
  // The kinds of a component, worked out once per exact type.
  Kinds KindsOf(const engine::Component& c);

  Classify classify_;
  engine::Ref<const engine::GameObject> root_;
  std::vector<Entry> entries_;
  std::vector<std::pair<const std::type_info*, Kinds>> types_;
  std::vector<Outline> outline_;
  // The lifetimes of the entries that count, side by side (the entries keep them).
  std::vector<const engine::Lifetime*> countedLives_;
  bool outlined_ = false;
  // Object::DestroyRequests when the searched-for components were last all found alive.
  uint64_t aliveAt_ = 0;
};
