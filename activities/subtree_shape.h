// What searches of an object's subtree would find, remembered: the objects of the subtree in
// the order a search visits them, each with its depth, and the components the owner searches
// for, in that order. While the subtree still matches (every object and every such component
// the same, in the same places, all alive), each of the owner's searches would find what it
// found when the shape was taken, so the owner may keep those results instead of searching
// again. Components of other types may come and go meanwhile without mattering.
#pragma once

#include <cstdint>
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
  // must answer from the component's type alone, as a checked downcast does.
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
  bool MatchFrom(const engine::GameObject* go, uint32_t depth, size_t& next);
  // Passes by remembered components of no interest other than `c` (gone, or moved).
  void SkipUncounted(const engine::Component* c, size_t& next) const;
  void TakeFrom(const engine::GameObject* go, uint32_t depth);
  // The kinds of a component, worked out once per exact type.
  Kinds KindsOf(const engine::Component& c);

  Classify classify_;
  engine::Ref<const engine::GameObject> root_;
  std::vector<Entry> entries_;
  std::vector<std::pair<const std::type_info*, Kinds>> types_;
};
