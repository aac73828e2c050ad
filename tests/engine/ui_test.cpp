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
  // Away from the point two levels below its top.
  UIElement* nest = Panel("Nest", {800, 800, 10, 10});
  UIElement* middle = Panel("Middle", {805, 805, 5, 5}, nest->transform());
  UIElement* nested = Panel("Nested", {810, 810, 5, 5}, middle->transform());
  UIElement* twin = Panel("Twin", {820, 820, 5, 5}, middle->transform());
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
      {"grandparent moves its grandchild over the point",
       [](CastScene& s) {
         s.nest->transform()->SetLocalPosition(s.nest->transform()->localPosition() -
                                               Vector3{762, 762, 0});
       }},
      {"one of two siblings moves over the point",
       [](CastScene& s) {
         s.nested->transform()->SetPosition({50, 50, 0});
       }},
      {"own scale grows over the point",
       [](CastScene& s) {
         s.away->transform()->SetLocalScale({20, 20, 1});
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

// A cast works out where the elements lie by its own sums, whether their objects know their
// places or not: over every kind of chain, its answer just inside and just outside each edge of
// each element is the element's own.
TEST(UI, CastFindsElementsToTheirEdgesOverEveryChain) {
  struct Level {
    Vector3 position;
    Vector3 scale = Vector3::one();
    Quaternion rotation = Quaternion::identity();
  };
  struct Case {
    const char* name;
    std::vector<Level> levels;  // from the root down
    Vector3 local;              // of the first element; its sibling sits beside it
  };
  const Vector3 odd{123.456f, -78.9f, 0.f};
  // Scales that differ level by level, so that their products depend on the order.
  auto chain = [](int depth) {
    std::vector<Level> levels;
    for (int i = 0; i < depth; ++i) {
      const float f = static_cast<float>(i);
      levels.push_back({{1.1f + f, 0.7f - f, 0.f}, {1.013f + 0.17f * f, 0.99f - 0.031f * f, 1.f}});
    }
    return levels;
  };
  const std::vector<Case> cases = {
      {"no parent", {}, {301.3f, 207.7f, 0.f}},
      {"unturned", {{{640.25f, 360.5f, 0.f}}, {odd}}, {0.1f, 0.3f, 0.f}},
      {"scaled",
       {{{640.25f, 360.5f, 0.f}, {1.3f, 0.77f, 1.f}}, {odd, {0.1f, 3.f, 2.f}}},
       {17.17f, -3.3f, 1.f}},
      {"mirrored",
       {{{500.f, 500.f, 0.f}, {-1.f, 1.f, 1.f}}, {odd, {1.f, -2.5f, 1.f}}},
       {10.f, 20.f, 0.f}},
      {"flat", {{{500.f, 500.f, 0.f}, {0.f, 1.f, 1.f}}}, {10.f, 20.f, 0.f}},
      {"zeros of both signs",
       {{{-0.f, 0.f, -0.f}}, {{0.f, -0.f, 0.f}, {1.f, 1.f, -1.f}}},
       {-0.f, 0.f, -0.f}},
      {"unturned with a negative zero axis",
       {{{200.f, 100.f, 0.f}, Vector3::one(), {-0.f, 0.f, -0.f, 1.f}}},
       {3.3f, 4.4f, 0.f}},
      {"turned",
       {{{640.f, 360.f, 0.f}, Vector3::one(), Quaternion::Euler(0.f, 0.f, 30.f)}},
       {50.f, 0.f, 0.f}},
      {"turned above unturned",
       {{{640.f, 360.f, 0.f}, Vector3::one(), Quaternion::Euler(0.f, 0.f, 90.f)}, {odd}},
       {50.f, 0.f, 0.f}},
      {"scaled at every level", chain(5), {5.5f, 6.6f, 0.f}},
      {"deeper than a cast gathers", chain(20), {5.5f, 6.6f, 0.f}},
      {"overflowing", {{{3e38f, 0.f, 0.f}, {10.f, 1.f, 1.f}}}, {3e38f, 1.f, 0.f}},
      {"overflowing depth", {{{1.f, 1.f, 3e38f}}, {{1.f, 1.f, 3e38f}}}, {1.f, 1.f, 0.f}},
      {"not a number", {{{1.f, 1.f, 0.f}}}, {std::nanf(""), 1.f, 0.f}},
  };
  for (const Case& c : cases) {
    for (bool placesKnown : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (placesKnown ? ", places known" : ", places unknown"));
      World world;
      Transform* parent = nullptr;
      for (const Level& l : c.levels) {
        Transform* t = CreateGameObject("Level", parent)->transform();
        t->SetLocalPosition(l.position);
        t->SetLocalScale(l.scale);
        t->SetLocalRotation(l.rotation);
        parent = t;
      }
      auto element = [&](const char* name, Vector3 local, Vector2 size, Vector2 pivot) {
        auto* e = CreateGameObject(name, parent)->AddComponent<UIElement>();
        e->transform()->SetLocalPosition(local);
        e->size = size;
        e->pivot = pivot;
        return e;
      };
      UIElement* first = element("First", c.local, {40.3f, 30.1f}, {0.5f, 0.5f});
      UIElement* sibling =
          element("Sibling", c.local + Vector3{7.7f, 3.1f, 0.f}, {9.9f, 60.7f}, {0.f, 1.f});
      first->transform()->SetLocalScale({1.5f, -0.5f, 1.f});
      // The points just inside, on and just outside every corner of both.
      std::vector<Vector2> points{{0.f, 0.f}};
      for (const UIElement* e : {first, sibling}) {
        const Rect r = e->screenRect();
        for (float x : {r.xMin(), r.xMax()})
          for (float y : {r.yMin(), r.yMax()})
            for (float dx : {-1.f, 0.f, 1.f})
              for (float dy : {-1.f, 0.f, 1.f})
                points.push_back({dx == 0.f ? x : std::nextafter(x, dx * INFINITY),
                                  dy == 0.f ? y : std::nextafter(y, dy * INFINITY)});
      }
      if (!placesKnown && !c.levels.empty()) {
        // Moving the root and back leaves every place below to be worked out again.
        Transform* root = first->transform()->root();
        const Vector3 at = root->localPosition();
        root->SetLocalPosition(at + Vector3::one());
        root->SetLocalPosition(at);
      }
      int hits = 0;
      for (Vector2 p : points) {
        const std::vector<UIElement*> kept = KeptCast(p);
        hits += static_cast<int>(kept.size());
        EXPECT_EQ(kept, FreshCast(p)) << p.x << ", " << p.y;
      }
      // The points on the edges are hits unless the places are not numbers.
      if (std::isfinite(first->screenRect().x)) {
        EXPECT_GT(hits, 0);
      }
    }
  }
}
