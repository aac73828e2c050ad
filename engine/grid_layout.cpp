#include "engine/grid_layout.h"

#include "engine/gameobject.h"
#include "engine/transform.h"

namespace engine {

void GridLayout::Arrange() {
  const int perRow = columns > 0 ? columns : 1;
  int index = 0;
  for (Transform* child : transform()->children()) {
    GameObject* go = child ? child->gameObject() : nullptr;
    if (!go || !go->activeSelf() || go->IsDestroying()) continue;
    const int row = index / perRow;
    const int column = index % perRow;
    // Cell centres: x grows to the right, rows go downwards.
    child->SetLocalPosition(
        {(cellSize.x + spacing.x) * static_cast<float>(column) + cellSize.x * 0.5f,
         -(cellSize.y + spacing.y) * static_cast<float>(row) - cellSize.y * 0.5f, 0.f});
    ++index;
  }
}

}  // namespace engine
