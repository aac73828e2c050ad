#include "engine/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/ui_widgets.h"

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

namespace {

// A cast worked out the plain way, from every element the world would find: what the kept cast
// must always answer.
std::vector<UIElement*> FreshCast(Vector2 at) {
  std::vector<UIElement*> all = World::Get().FindObjectsOfType<UIElement>();
  std::vector<UIElement*> hits;
  for (size_t i = all.size(); i-- > 0;)
    if (all[i]->IsRaycastHit(at)) hits.push_back(all[i]);
  std::stable_sort(hits.begin(), hits.end(), [](const UIElement* a, const UIElement* b) {
    return a->sortingOrder > b->sortingOrder;
  });
  return hits;
}

std::vector<UIElement*> KeptCast(Vector2 at) {
  std::vector<UIElement*> out;
  for (const UIRaycastResult& r : EventSystem::RaycastAll(at)) out.push_back(r.element);
  return out;
}

// Elements around the point (50, 50): some hit, some not, some in groups.
struct CastScene {
  UIElement* back = Panel("Back", {0, 0, 500, 500});
  UIElement* away = Panel("Away", {300, 300, 50, 50});
  UIElement* off = Panel("Off", {0, 0, 100, 100});
  UIElement* holderPanel = Panel("Holder", {200, 200, 10, 10});
  UIElement* child = Panel("Child", {210, 210, 20, 20}, holderPanel->transform());
  Image* image = nullptr;
  CanvasGroup* group = nullptr;
  UIElement* front = Panel("Front", {40, 40, 20, 20});
  // Under the point on an inactive object, and away from it under an inactive parent.
  UIElement* asleep = Panel("Asleep", {45, 45, 10, 10});
  UIElement* shelf = Panel("Shelf", {600, 600, 10, 10});
  UIElement* shelved = Panel("Shelved", {700, 700, 10, 10}, shelf->transform());
  CastScene() {
    asleep->gameObject()->SetActive(false);
    shelf->gameObject()->SetActive(false);
    off->raycastTarget = false;
    auto* go = CreateGameObject("Picture", back->transform());
    image = go->AddComponent<Image>();
    image->SetScreenRect({0, 0, 80, 80});
    group = back->gameObject()->AddComponent<CanvasGroup>();
  }
};

}  // namespace

// The pointer input module and the touch router ask about the same touch: the second cast is
// answered from the first while it holds. After every kind of change between the two, the
// answer is still the one a fresh cast gives.
TEST(UI, KeptCastAnswersAsAFreshOneAfterEveryChange) {
  const Vector2 at{50, 50};
  struct Case {
    const char* name;
    std::function<void(CastScene&)> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [](CastScene&) {}},
      {"disable a hit", [](CastScene& s) { s.front->SetEnabled(false); }},
      {"enable a disabled one",
       [](CastScene& s) {
         s.away->transform()->SetPosition({50, 50, 0});
         s.away->SetEnabled(false);
         s.away->SetEnabled(true);
       }},
      {"move a hit away",
       [](CastScene& s) {
         s.front->transform()->SetPosition({900, 900, 0});
       }},
      {"move one under the point",
       [](CastScene& s) {
         s.away->transform()->SetPosition({50, 50, 0});
       }},
      {"raycast flag off", [](CastScene& s) { s.front->raycastTarget = false; }},
      {"raycast flag on", [](CastScene& s) { s.off->raycastTarget = true; }},
      {"raycast flag copied", [](CastScene& s) { s.off->raycastTarget = s.front->raycastTarget; }},
      {"parent moves its child over the point",
       [](CastScene& s) {
         s.holderPanel->transform()->SetPosition({25, 25, 0});
       }},
      {"parent grows",
       [](CastScene& s) {
         s.holderPanel->transform()->SetLocalScale({20, 20, 1});
       }},
      {"new parent",
       [](CastScene& s) { s.child->transform()->SetParent(s.front->transform(), false); }},
      {"sibling order", [](CastScene& s) { s.front->transform()->SetAsFirstSibling(); }},
      {"size",
       [](CastScene& s) {
         s.away->size = {1000, 1000};
       }},
      {"pivot",
       [](CastScene& s) {
         s.front->pivot = {5, 5};
       }},
      {"sorting order", [](CastScene& s) { s.back->sortingOrder = 3; }},
      {"canvas group lets rays through", [](CastScene& s) { s.group->blocksRaycasts = false; }},
      {"canvas group disabled",
       [](CastScene& s) {
         s.group->blocksRaycasts = false;
         EventSystem::RaycastAll({50, 50});
         s.group->SetEnabled(false);
       }},
      {"object deactivated", [](CastScene& s) { s.back->gameObject()->SetActive(false); }},
      {"object activated",
       [](CastScene& s) {
         s.back->gameObject()->SetActive(false);
         EventSystem::RaycastAll({50, 50});
         s.back->gameObject()->SetActive(true);
       }},
      {"inactive one under the point activated",
       [](CastScene& s) { s.asleep->gameObject()->SetActive(true); }},
      {"inactive one moved under the point, then its parent activated",
       [](CastScene& s) {
         s.shelved->transform()->SetPosition({50, 50, 0});
         EventSystem::RaycastAll({50, 50});
         s.shelf->gameObject()->SetActive(true);
       }},
      {"inactive parent moved over the point, then activated",
       [](CastScene& s) {
         s.shelf->transform()->SetPosition({-50, -50, 0});
         EventSystem::RaycastAll({50, 50});
         s.shelf->gameObject()->SetActive(true);
       }},
      {"destroyed", [](CastScene& s) { Destroy(s.front->gameObject()); }},
      {"destroyed at once", [](CastScene& s) { DestroyImmediate(s.image->gameObject()); }},
      {"element removed", [](CastScene& s) { DestroyImmediate(s.front); }},
      {"new element",
       [](CastScene&) {
         Panel("New", {45, 45, 10, 10});
       }},
      {"new element on an object",
       [](CastScene& s) {
         s.off->gameObject()->AddComponent<Label>()->size = {1000, 1000};
       }},
  };
  // Started elements have worked out their places already, before the change.
  for (bool started : {false, true}) {
    for (bool routerFirst : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (routerFirst ? ", the router asking first" : "") +
                     (started ? ", started" : ""));
        World world;
        HeadlessPlatform platform(world);
        CastScene scene;
        if (started) platform.RunFrames(1);
        if (routerFirst) {
          EXPECT_TRUE(EventSystem::IsPointOverGameObject(at));
        } else {
          ASSERT_EQ(KeptCast(at), FreshCast(at));
        }
        c.change(scene);
        const std::vector<UIElement*> fresh = FreshCast(at);
        if (routerFirst) {
          EXPECT_EQ(EventSystem::IsPointOverGameObject(at), !fresh.empty());
          EXPECT_EQ(KeptCast(at), fresh);
        } else {
          EXPECT_EQ(KeptCast(at), fresh);
          EXPECT_EQ(EventSystem::IsPointOverGameObject(at), !fresh.empty());
        }
      }
    }
  }
}

// A cast kept from one world is never answered in another, nor for another point.
TEST(UI, KeptCastIsForOnePointAndWorld) {
  auto world = std::make_unique<World>();
  auto* a = Panel("A", {0, 0, 100, 100});
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{a}));
  EXPECT_TRUE(KeptCast({150, 50}).empty());
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{a}));
  world.reset();
  World other;
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({50, 50}));
  auto* b = Panel("B", {0, 0, 100, 100});
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{b}));
}
