/*
 * Checks that UILayout's anchored position and width are views of an element's local position and
 * size, and that setting one axis leaves the others alone.
 */
#include "engine/ui_layout.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {
class UILayoutTest : public test_support::HeadlessGameTest {};
}  // namespace

TEST_F(UILayoutTest, TheAnchoredPositionIsTheLocalPositionWithDepthKept) {
  engine::GameObject* parent = engine::CreateGameObject("Panel");
  parent->transform()->SetPosition({500, 300, 0});
  engine::GameObject* go = engine::CreateGameObject("Handle", parent->transform());
  auto* rect = go->AddComponent<engine::UIElement>();
  go->transform()->SetLocalPosition({0, 10, 4});
  engine::UILayout::SetAnchoredX(*rect, -200.f);
  // Just x is replaced; y = 10 and the depth z = 4 stay.
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(-200, 10, 4));
  EXPECT_EQ(engine::UILayout::AnchoredPosition(*rect), engine::Vector2(-200, 10));
  // The parent is neither turned nor scaled, so the positions add up: 500 - 200, 300 + 10, 0 + 4.
  EXPECT_EQ(go->transform()->position(), engine::Vector3(300, 310, 4));
}

TEST_F(UILayoutTest, SettingTheWidthKeepsTheHeight) {
  auto* rect = engine::CreateGameObject("Mask")->AddComponent<engine::UIElement>();
  rect->size = {320, 80};
  engine::UILayout::SetWidth(*rect, 1.f);
  EXPECT_EQ(engine::UILayout::Width(*rect), 1.f);
  EXPECT_EQ(rect->size.y, 80.f);
}
