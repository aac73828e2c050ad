// What a visibility switch of an object sets (GameObjectExtensions::SetVisibility: the renderers,
// then the colliders, the images and the labels of its subtree, inactive ones too), kept while
// the subtree keeps its shape, so that switching it again searches nothing.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "activities/subtree_shape.h"
#include "engine/gameobject.h"
#include "engine/object.h"

namespace engine {
class Component;
}

class KeptVisibility {
 public:
  // Whether every part under `go` is `visible` already.
  bool Already(engine::GameObject* go, bool visible);
  // Sets every part under `go` to `visible`: the same writes, in the same order, as
  // GameObjectExtensions::SetVisibility(go, visible).
  void Set(engine::GameObject* go, bool visible);

 private:
  static constexpr size_t kGroups = 4;  // renderers, colliders, images, labels
  static SubtreeShape::Kinds PartKinds(const engine::Component& c);
  // Makes the kept parts those under `go` as they are now.
  void Keep(engine::GameObject* go);

  SubtreeShape shape_{&KeptVisibility::PartKinds};
  engine::ShapeWatch matched_;                   // when the shape last matched
  const engine::GameObject* keptFor_ = nullptr;  // the object the parts are under (compared only)
  std::vector<engine::Ref<engine::Component>> parts_;
  std::array<size_t, kGroups> groupEnds_{};
};
