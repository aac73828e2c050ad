// Lays out the active children of its object in a grid of equal cells, row by row from the
// top-left corner of its own position, once per frame after the updates (children created this
// frame are placed before the GUI pass and the next frame's input).
//
//   auto* grid = content->AddComponent<engine::GridLayout>();
//   grid->cellSize = {150, 150};
//   grid->columns = 6;
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class GridLayout : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 1;

  // Places the children now.
  void Arrange();

 protected:
  void OnEnable() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
};

}  // namespace engine
