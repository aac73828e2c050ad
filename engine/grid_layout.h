// Lays out the active children of its object in a grid of equal cells, row by row from the
// top-left corner of its own position, once per frame after the updates (children created this
// frame are placed before the GUI pass and the next frame's input).
//
//   auto* grid = content->AddComponent<engine::GridLayout>();
//   grid->cellSize = {150, 150};
//   grid->columns = 6;
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class Transform;

class GridLayout : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 1;

  // Places the children now.
  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  // Arranges unless every child already stands where the arrangement would put it.
  void LateUpdate() override;

 private:
  // What the last arrangement wrote: each child in order, whether it took a cell, and where.
  struct Placed {
    const Transform* child;
    bool inGrid;
    Vector3 at;
  };
  // True when arranging again would find the same children, activity and settings and write
  // every position the child already has: a change to any of them arranges again.
  bool Unchanged();

  std::vector<Placed> placed_;
  Vector2 placedCell_;
  Vector2 placedSpacing_;
  int placedColumns_ = 0;
  uint64_t placedActivity_ = 0;  // GameObject::ActivityChanges when last looked at
  uint64_t placedDestroys_ = 0;  // Object::DestroyRequests when last looked at
  uint64_t placedChildren_ = 0;  // Transform::childrenChangeStamp when last looked at
  bool arranged_ = false;
};

}  // namespace engine
