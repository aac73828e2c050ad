#include "engine/grid_layout.h"

#include "engine/gameobject.h"
#include "engine/same_bits.h"
#include "engine/transform.h"

namespace engine {

namespace {

bool TakesACell(const Transform* child) {
  const GameObject* go = child ? child->gameObject() : nullptr;
  return go && go->activeSelf() && !go->IsDestroying();
}

}  // namespace

void GridLayout::Arrange() {
  const int perRow = columns > 0 ? columns : 1;
  const std::vector<Transform*>& children = transform()->children();
  placed_.clear();
  int index = 0;
  for (Transform* child : children) {
    if (!TakesACell(child)) {
      placed_.push_back({child, false, Vector3()});
      continue;
    }
    const int row = index / perRow;
    const int column = index % perRow;
    // Cell centres: x grows to the right, rows go downwards.
    const Vector3 at{(cellSize.x + spacing.x) * static_cast<float>(column) + cellSize.x * 0.5f,
                     -(cellSize.y + spacing.y) * static_cast<float>(row) - cellSize.y * 0.5f, 0.f};
    child->SetLocalPosition(at);
    placed_.push_back({child, true, at});
    ++index;
  }
  placedCell_ = cellSize;
  placedSpacing_ = spacing;
  placedColumns_ = columns;
  placedActivity_ = GameObject::ActivityChanges();
  placedDestroys_ = Object::DestroyRequests();
  placedChildren_ = transform()->childrenChangeStamp();
  arranged_ = true;
}

bool GridLayout::Unchanged() {
  if (!arranged_ || columns != placedColumns_ || !SameBits(cellSize, placedCell_) ||
      !SameBits(spacing, placedSpacing_))
    return false;
  // No object's activity changed and none began to be destroyed: every child takes a cell as
  // before, without looking.
  const uint64_t activity = GameObject::ActivityChanges();
  const uint64_t destroys = Object::DestroyRequests();
  const bool cellsKnown = activity == placedActivity_ && destroys == placedDestroys_;
  // ... and the same children stand in the same order where they were last seen.
  const uint64_t childrenStamp = transform()->childrenChangeStamp();
  if (cellsKnown && childrenStamp == placedChildren_) return true;
  const std::vector<Transform*>& children = transform()->children();
  if (children.size() != placed_.size()) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    const Transform* child = children[i];
    const Placed& p = placed_[i];
    if (child != p.child) return false;
    if (!cellsKnown && TakesACell(child) != p.inGrid) return false;
    // Moved by something else: the arrangement puts it back.
    if (p.inGrid && !SameBits(child->localPosition(), p.at)) return false;
  }
  placedActivity_ = activity;
  placedDestroys_ = destroys;
  placedChildren_ = childrenStamp;
  return true;
}

void GridLayout::LateUpdate() {
  if (!Unchanged()) Arrange();
}

}  // namespace engine
