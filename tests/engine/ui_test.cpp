#include "engine/ui.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
UIElement* Panel(const char* name, Rect r, Transform* parent = nullptr) {
  auto* go = CreateGameObject(name, parent);
  auto* e = go->AddComponent<UIElement>();
  e->SetScreenRect(r);
  return e;
}
}  // namespace

TEST(UI, ScreenRectFollowsTheObject) {
  World world;
  auto* e = Panel("Panel", {100, 50, 200, 100});
  EXPECT_EQ(e->screenRect(), Rect(100, 50, 200, 100));
  e->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(e->screenRect(), Rect(-100, -50, 200, 100));
  e->transform()->SetLocalScale({2, 1, 1});
  EXPECT_EQ(e->screenRect(), Rect(-200, -50, 400, 100));
  e->pivot = {0, 0};
  EXPECT_EQ(e->screenRect(), Rect(0, 0, 400, 100));
}

TEST(UI, RaycastAllAnswersTopmostFirstAndSkipsNonTargets) {
  World world;
  auto* back = Panel("Back", {0, 0, 500, 500});
  auto* front = Panel("Front", {100, 100, 100, 100});  // later in the hierarchy: on top
  auto* child = Panel("Child", {120, 120, 10, 10}, back->transform());
  auto* overlay = Panel("Overlay", {0, 0, 1000, 1000});
  overlay->sortingOrder = -1;

  auto hits = EventSystem::RaycastAll({125, 125});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].element, front);
  EXPECT_EQ(hits[1].element, child);
  EXPECT_EQ(hits[2].element, back);
  EXPECT_EQ(hits[3].element, overlay);
  EXPECT_EQ(hits[0].gameObject, front->gameObject());

  front->raycastTarget = false;
  child->SetEnabled(false);
  back->gameObject()->SetActive(false);
  hits = EventSystem::RaycastAll({125, 125});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].element, overlay);
  EXPECT_TRUE(EventSystem::RaycastAll({1001, 5}).empty());
}

TEST(UI, RaycastAllKeepsTheDrawingOrderAmongEqualSortingOrdersAndReusesTheCallersList) {
  World world;
  auto* a = Panel("A", {0, 0, 100, 100});
  auto* b = Panel("B", {0, 0, 100, 100});
  auto* c = Panel("C", {0, 0, 100, 100});
  auto* d = Panel("D", {0, 0, 100, 100});
  a->sortingOrder = 2;
  c->sortingOrder = 2;
  std::vector<UIRaycastResult> hits{{nullptr, nullptr, 9}};  // emptied first
  EventSystem::RaycastAll({50, 50}, hits);
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].element, c);
  EXPECT_EQ(hits[1].element, a);
  EXPECT_EQ(hits[2].element, d);
  EXPECT_EQ(hits[3].element, b);
  EXPECT_TRUE(EventSystem::IsPointOverGameObject({50, 50}));
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({150, 50}));
  for (UIElement* e : {a, b, c}) e->raycastTarget = false;
  d->SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({50, 50}));
  EventSystem::RaycastAll({50, 50}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST(UI, PointerOverFollowsTheFingerAndTheMouse) {
  World world;
  HeadlessPlatform platform(world);
  Panel("Button", {0, 0, 100, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // no finger down
  platform.input().Press(platform.nextFrame(), {50, 50});
  platform.RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // the mouse mirrors finger 0
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
  platform.input().MoveTo(platform.nextFrame(), {150, 50});
  platform.RunFrames(1);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}
