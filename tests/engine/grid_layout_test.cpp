/*
 * Checks where a GridLayout puts its children once a frame has run. The fixture builds one grid of
 * five tiles, and ExpectArranged works out each active child's place from the grid's current
 * fields, so a test changes something, steps the platform and compares. The first test applies a
 * chain of changes between frames; the second makes its change from a component's Update, inside
 * the frame.
 */
#include "engine/grid_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/gameobject.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

class GridLayoutTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    engine::GameObject* content = engine::CreateGameObject("Content");
    grid = content->AddComponent<engine::GridLayout>();
    grid->cellSize = {10, 20};
    grid->spacing = {1, 2};
    grid->columns = 3;
    for (int i = 0; i < 5; ++i) Add("Tile" + std::to_string(i));
    platform.Step();
  }
  engine::GameObject* Add(const std::string& name) {
    engine::GameObject* go = engine::CreateGameObject(name, grid->transform());
    tiles.push_back(go);
    return go;
  }
  // Where each child should stand now: cells in order for the active ones.
  void ExpectArranged() {
    // Counts only the children that pass the filter below, so an inactive or dying child leaves no
    // gap and those after it move up one cell.
    int index = 0;
    for (engine::Transform* child : grid->transform()->children()) {
      engine::GameObject* go = child->gameObject();
      if (!go->activeSelf() || go->IsDestroying()) continue;
      // A column count of zero or less is laid out as one column, which also keeps the modulo and
      // division below from dividing by zero.
      const int perRow = grid->columns > 0 ? grid->columns : 1;
      const float col = static_cast<float>(index % perRow);
      const float row = static_cast<float>(index / perRow);
      const engine::Vector3 at = child->localPosition();
      EXPECT_FLOAT_EQ(at.x, (grid->cellSize.x + grid->spacing.x) * col + grid->cellSize.x * 0.5f)
          << go->name();
      EXPECT_FLOAT_EQ(at.y, -(grid->cellSize.y + grid->spacing.y) * row - grid->cellSize.y * 0.5f)
          << go->name();
      EXPECT_EQ(at.z, 0.f) << go->name();
      ++index;
    }
  }

  engine::GridLayout* grid = nullptr;
  std::vector<engine::GameObject*> tiles;
};

}  // namespace

TEST_F(GridLayoutTest, EveryChangeItDependsOnArrangesTheChildrenInTheSameFrame) {
  ExpectArranged();
  // Index 4 in 3 columns is column 1, row 1: x = (10 + 1) * 1 + 5 = 16 and y = -(20 + 2) * 1 - 10
  // = -32.
  EXPECT_EQ(tiles[4]->transform()->localPosition(), engine::Vector3(16.f, -32.f, 0.f));
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases build on one another: each starts from the grid the previous one left, so their
  // order matters.
  const std::vector<Case> cases = {
      {"nothing", [] {}},
      {"a child deactivated", [&] { tiles[1]->SetActive(false); }},
      {"a child activated again", [&] { tiles[1]->SetActive(true); }},
      {"a child added", [&] { Add("Late"); }},
      {"a child moved elsewhere", [&] { tiles[0]->transform()->SetParent(nullptr); }},
      {"a child brought back", [&] { tiles[0]->transform()->SetParent(grid->transform()); }},
      {"a child turned",
       [&] { tiles[1]->transform()->SetLocalEulerAngles(engine::Vector3(0, 0, 45)); }},
      {"a child made last", [&] { tiles[1]->transform()->SetAsLastSibling(); }},
      {"a child destroyed", [&] { engine::Destroy(tiles[2]); }},
      {"the order changed", [&] { tiles[4]->transform()->SetAsFirstSibling(); }},
      {"a child moved by something else",
       [&] {
         // z is moved off zero too, since ExpectArranged wants it back at 0.
         tiles[3]->transform()->SetLocalPosition({99, 99, 99});
       }},
      {"the columns changed", [&] { grid->columns = 2; }},
      {"no columns", [&] { grid->columns = 0; }},
      {"the cell size changed",
       [&] {
         grid->cellSize = {30, 5};
       }},
      {"the spacing changed",
       [&] {
         grid->spacing = {0, 7};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    platform.Step();
    ExpectArranged();
  }
}

TEST_F(GridLayoutTest, AChangeMadeDuringTheUpdatesIsArrangedBeforeTheFrameEnds) {
  struct Mover : engine::Component {
    std::function<void()> onUpdate;
    void Update() override {
      if (onUpdate) onUpdate();
      onUpdate = nullptr;
    }
  };
  auto* mover = engine::CreateGameObject("Mover")->AddComponent<Mover>();
  platform.Step();
  mover->onUpdate = [&] { tiles[0]->SetActive(false); };
  platform.Step();
  // With tile 0 inactive, tile 1 takes index 0 and stands half a cell in: x = 10 / 2 = 5, y = -20
  // / 2 = -10.
  EXPECT_EQ(tiles[1]->transform()->localPosition(), engine::Vector3(5.f, -10.f, 0.f));
  ExpectArranged();
}
