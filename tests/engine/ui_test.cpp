/*
 * Checks where interface elements lie on the screen and which of them a point hits. Panel builds
 * an element in the current World, and EventSystem answers for a point with RaycastAll or
 * IsPointOverGameObject. Most of the cast tests work by comparison: KeptCast goes through
 * EventSystem, which may reuse earlier work, while FreshCast asks every element again. Each
 * scenario casts once so that there is something to reuse, makes one change, and then expects both
 * lists to hold the same elements in the same order. A World has to exist before elements are
 * made, and casts see that world alone.
 */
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
// Makes an object with one UIElement covering r in screen units. The parent is handed over at
// creation, before the rectangle is set, so r is a place on the screen and not an offset from the
// parent. The World owns the result; the pointer is only good while that world and the object
// live.
UIElement* Panel(const char* name, Rect r, Transform* parent = nullptr) {
  auto* go = CreateGameObject(name, parent);
  auto* e = go->AddComponent<UIElement>();
  e->SetScreenRect(r);
  return e;
}
}  // namespace

// The rectangle is derived from position, scale, size and pivot each time it is asked for, so
// every step here changes one input and reads the result again.
TEST(UI, ScreenRectFollowsTheObject) {
  World world;
  auto* e = Panel("Panel", {100, 50, 200, 100});
  EXPECT_EQ(e->screenRect(), Rect(100, 50, 200, 100));
  // With the pivot in the middle, a 200 by 100 element at the origin starts at 0 - 200 / 2 = -100
  // and 0 - 100 / 2 = -50.
  e->transform()->SetPosition({0, 0, 0});
  EXPECT_EQ(e->screenRect(), Rect(-100, -50, 200, 100));
  // Scale stretches around the pivot: the width becomes 400, so the left edge goes to -200 while
  // the vertical extent stays as it was.
  e->transform()->SetLocalScale({2, 1, 1});
  EXPECT_EQ(e->screenRect(), Rect(-200, -50, 400, 100));
  // A pivot of zero puts the rectangle's minimum corner on the position itself; the scaled width
  // of 400 remains.
  e->pivot = {0, 0};
  EXPECT_EQ(e->screenRect(), Rect(0, 0, 400, 100));
}

TEST(UI, RaycastAllAnswersTopmostFirstAndSkipsNonTargets) {
  World world;
  auto* back = Panel("Back", {0, 0, 500, 500});
  auto* front = Panel("Front", {100, 100, 100, 100});  // later in the hierarchy: on top
  auto* child = Panel("Child", {120, 120, 10, 10}, back->transform());
  auto* overlay = Panel("Overlay", {0, 0, 1000, 1000});
  // Overlay is created last and would be on top by hierarchy. The sorting order is compared first,
  // so -1 sends it below the three elements left at the default.
  overlay->sortingOrder = -1;

  // Front beats Child although Child is nested deeper: the hierarchy reads Back, Child, Front, and
  // the answer is that order backwards.
  auto hits = EventSystem::RaycastAll({125, 125});
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0].element, front);
  EXPECT_EQ(hits[1].element, child);
  EXPECT_EQ(hits[2].element, back);
  EXPECT_EQ(hits[3].element, overlay);
  EXPECT_EQ(hits[0].gameObject, front->gameObject());

  // Three separate ways to drop out of a cast, one per element, so that only Overlay can be left.
  front->raycastTarget = false;
  child->SetEnabled(false);
  back->gameObject()->SetActive(false);
  hits = EventSystem::RaycastAll({125, 125});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].element, overlay);
  // Overlay ends at x = 1000, so 1001 misses the widest element there is.
  EXPECT_TRUE(EventSystem::RaycastAll({1001, 5}).empty());
}

// The four rectangles are identical, so nothing but sorting order and hierarchy can decide the
// result. The overload tested here fills a list that the caller owns.
TEST(UI, RaycastAllKeepsTheDrawingOrderAmongEqualSortingOrdersAndReusesTheCallersList) {
  World world;
  auto* a = Panel("A", {0, 0, 100, 100});
  auto* b = Panel("B", {0, 0, 100, 100});
  auto* c = Panel("C", {0, 0, 100, 100});
  auto* d = Panel("D", {0, 0, 100, 100});
  a->sortingOrder = 2;
  c->sortingOrder = 2;
  // The entry put in beforehand would make five results if the call appended instead of replacing.
  std::vector<UIRaycastResult> hits{{nullptr, nullptr, 9}};  // emptied first
  EventSystem::RaycastAll({50, 50}, hits);
  ASSERT_EQ(hits.size(), 4u);
  // The pair with order 2 comes before the pair with the default order, and within each pair the
  // later sibling is first: C, A, then D, B.
  EXPECT_EQ(hits[0].element, c);
  EXPECT_EQ(hits[1].element, a);
  EXPECT_EQ(hits[2].element, d);
  EXPECT_EQ(hits[3].element, b);
  EXPECT_TRUE(EventSystem::IsPointOverGameObject({50, 50}));
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({150, 50}));
  for (UIElement* e : {a, b, c}) e->raycastTarget = false;
  d->SetEnabled(false);
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({50, 50}));
  // The list still holds four results from the first call, so an empty list here shows that a cast
  // without hits clears it too.
  EventSystem::RaycastAll({50, 50}, hits);
  EXPECT_TRUE(hits.empty());
}

TEST(UI, PointerOverFollowsTheFingerAndTheMouse) {
  World world;
  HeadlessPlatform platform(world);
  Panel("Button", {0, 0, 100, 100});
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // no finger down
  // Input is scripted for a frame that has not run yet; the press takes effect in the RunFrames
  // call that follows.
  platform.input().Press(platform.nextFrame(), {50, 50});
  platform.RunFrames(1);
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // the mouse mirrors finger 0
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
  // The finger stays down and only leaves the element, so the answer turns false because of the
  // place and not because the touch ended.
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
  // Walks backwards so that later elements, which are drawn on top, come first. The decrement sits
  // in the condition because the index is unsigned: it stops after element 0 without wrapping
  // around.
  for (size_t i = all.size(); i-- > 0;)
    if (all[i]->IsRaycastHit(at)) hits.push_back(all[i]);
  // The sort has to be stable: elements of equal sorting order must keep the topmost-first order
  // the loop above gave them.
  std::stable_sort(hits.begin(), hits.end(), [](const UIElement* a, const UIElement* b) {
    return a->sortingOrder > b->sortingOrder;
  });
  return hits;
}

// The same question put to EventSystem, reduced to bare element pointers so that it compares
// directly with FreshCast. The order is kept, so a comparison also checks which element is on top.
std::vector<UIElement*> KeptCast(Vector2 at) {
  std::vector<UIElement*> out;
  for (const UIRaycastResult& r : EventSystem::RaycastAll(at)) out.push_back(r.element);
  return out;
}

// Elements around the point (50, 50): some hit, some not, some in groups.
struct CastScene {
  // Members are initialised from top to bottom, and that order is also the order of siblings in
  // the hierarchy. Moving a declaration changes which element is on top, and a parent has to stand
  // above the children that use its transform.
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
  // Shelf is centred on 605 and Shelved on 705, 100 apart on both axes; the cases that move Shelf
  // rely on this distance.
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
    // Added last but placed under Back, so it is drawn before Front: under the point the order
    // from the top is Front, Picture, Back.
    auto* go = CreateGameObject("Picture", back->transform());
    image = go->AddComponent<Image>();
    image->SetScreenRect({0, 0, 80, 80});
    // The group sits on Back's own object, so it governs Back and Picture, but not Front, which
    // lies outside it.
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
  // Each change leaves the scene in a state of its own; the expected answer is never written down,
  // because FreshCast works it out afterwards. A new way of altering what a cast can hit belongs
  // in this list.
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
         // Moves Holder's centre from 205 to 25. Child keeps its offset of 15, so its centre goes
         // to 40 and it spans 30 to 50: the point lies on its far edge.
         s.holderPanel->transform()->SetPosition({25, 25, 0});
       }},
      {"parent grows",
       [](CastScene& s) {
         s.holderPanel->transform()->SetLocalScale({20, 20, 1});
       }},
      {"grandparent moves its grandchild over the point",
       [](CastScene& s) {
         // Shifts the whole branch by -762. Nested goes from 810..815 to 48..53 and covers the
         // point, while Twin ends at 58..63 and still misses, so one answer changes two levels
         // below the object that moved.
         s.nest->transform()->SetLocalPosition(s.nest->transform()->localPosition() -
                                               Vector3{762, 762, 0});
       }},
      {"one of two siblings moves over the point",
       [](CastScene& s) {
         s.nested->transform()->SetPosition({50, 50, 0});
       }},
      {"own scale grows over the point",
       [](CastScene& s) {
         // Away is 50 wide around 325. Twenty times that is 1000, so it now spans -175 to 825 and
         // takes in the point without moving.
         s.away->transform()->SetLocalScale({20, 20, 1});
       }},
      {"new parent",
       [](CastScene& s) { s.child->transform()->SetParent(s.front->transform(), false); }},
      {"sibling order", [](CastScene& s) { s.front->transform()->SetAsFirstSibling(); }},
      {"size",
       [](CastScene& s) {
         // Reaches the same span of -175 to 825 through the element's size, leaving the transform
         // untouched.
         s.away->size = {1000, 1000};
       }},
      {"pivot",
       [](CastScene& s) {
         // A pivot outside the 0 to 1 range is allowed: Front then starts at 50 - 5 * 20 = -50 and
         // ends at -30, off the point.
         s.front->pivot = {5, 5};
       }},
      {"sorting order", [](CastScene& s) { s.back->sortingOrder = 3; }},
      {"canvas group lets rays through", [](CastScene& s) { s.group->blocksRaycasts = false; }},
      {"canvas group disabled",
       [](CastScene& s) {
         s.group->blocksRaycasts = false;
         // The cast in between makes the kept answer one from while the group lets rays through.
         // Without it, switching the group off would be checked only against the answer from
         // before both changes.
         EventSystem::RaycastAll({50, 50});
         s.group->SetEnabled(false);
       }},
      {"object deactivated", [](CastScene& s) { s.back->gameObject()->SetActive(false); }},
      {"object activated",
       [](CastScene& s) {
         s.back->gameObject()->SetActive(false);
         // Makes the kept answer one without Back, so that activating it again must be noticed on
         // its own.
         EventSystem::RaycastAll({50, 50});
         s.back->gameObject()->SetActive(true);
       }},
      {"inactive one under the point activated",
       [](CastScene& s) { s.asleep->gameObject()->SetActive(true); }},
      {"inactive one moved under the point, then its parent activated",
       [](CastScene& s) {
         s.shelved->transform()->SetPosition({50, 50, 0});
         // Casts while Shelved is in place but still asleep; the later activation of its parent
         // has to bring it in.
         EventSystem::RaycastAll({50, 50});
         s.shelf->gameObject()->SetActive(true);
       }},
      {"inactive parent moved over the point, then activated",
       [](CastScene& s) {
         // Shelf moves by -655 on both axes, which carries Shelved from 705 to 50. The move
         // happens while both are inactive, so the new place must still be right once they wake.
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
         // Off carries a plain element that is no raycast target. The Label is a second element on
         // the same object and is hit in its own right.
         s.off->gameObject()->AddComponent<Label>()->size = {1000, 1000};
       }},
  };
  // Started elements have worked out their places already, before the change.
  for (bool started : {false, true}) {
    // The two ways of asking may fill and use the kept work differently, so each of them gets to
    // ask first, before the change as well as after it.
    for (bool routerFirst : {false, true}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (routerFirst ? ", the router asking first" : "") +
                     (started ? ", started" : ""));
        // A new world for every combination keeps one case's change from reaching the next. The
        // platform and the scene are declared after it, since both need it, and are destroyed
        // before it.
        World world;
        HeadlessPlatform platform(world);
        CastScene scene;
        if (started) platform.RunFrames(1);
        if (routerFirst) {
          EXPECT_TRUE(EventSystem::IsPointOverGameObject(at));
        } else {
          // Does two jobs: it leaves a kept cast behind for the change to outdate, and it stops
          // the case if the answers differ even before the change.
          ASSERT_EQ(KeptCast(at), FreshCast(at));
        }
        c.change(scene);
        // No frame runs between the change and these checks, so the answer must be right within
        // the same frame, also for an object just passed to Destroy.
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
  // Held by pointer so that the first world can be destroyed before the second one is made.
  auto world = std::make_unique<World>();
  auto* a = Panel("A", {0, 0, 100, 100});
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{a}));
  EXPECT_TRUE(KeptCast({150, 50}).empty());
  // Returns to the first point after a cast elsewhere, whose empty answer must not stand in for
  // this one.
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{a}));
  world.reset();
  World other;
  // The new world has no elements yet, so an answer carried over from the old world would show up
  // as true. After the reset, a must no longer be read.
  EXPECT_FALSE(EventSystem::IsPointOverGameObject({50, 50}));
  auto* b = Panel("B", {0, 0, 100, 100});
  EXPECT_EQ(KeptCast({50, 50}), (std::vector<UIElement*>{b}));
}

// A cast works out where the elements lie by its own sums, whether their objects know their
// places or not: over every kind of chain, its answer just inside and just outside each edge of
// each element is the element's own.
TEST(UI, CastFindsElementsToTheirEdgesOverEveryChain) {
  // One ancestor in a chain. Scale and rotation default to values that change nothing, so a case
  // spells out only what it is about.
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
  // An offset with fractions that a float can't hold exactly, so that adding it rounds.
  const Vector3 odd{123.456f, -78.9f, 0.f};
  // Scales that differ level by level, so that their products depend on the order.
  auto chain = [](int depth) {
    std::vector<Level> levels;
    for (int i = 0; i < depth; ++i) {
      const float f = static_cast<float>(i);
      // Level 0 scales by 1.013 and 0.99, level 4 by 1.693 and 0.866. Products of such factors
      // round differently when grouped differently, which shows at the edges.
      levels.push_back({{1.1f + f, 0.7f - f, 0.f}, {1.013f + 0.17f * f, 0.99f - 0.031f * f, 1.f}});
    }
    return levels;
  };
  // The last three cases leave the range of ordinary numbers. 3e38 scaled by 10 is beyond the
  // largest float, so x becomes infinite; two depths of 3e38 overflow in z alone, so x and y stay
  // finite and hits are still expected; and a NaN position spreads to both elements.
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
        // Each level becomes the parent of the next, so after the loop this is the innermost one,
        // or null when the case has no levels and both elements are roots.
        parent = t;
      }
      // Takes parent by reference and is called after the loop above, so both elements hang from
      // the innermost level.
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
      // The negative height factor mirrors the element itself, on top of whatever its ancestors
      // do. It is set before the points are gathered, because they are taken from the final
      // rectangle.
      first->transform()->SetLocalScale({1.5f, -0.5f, 1.f});
      // The points just inside, on and just outside every corner of both.
      std::vector<Vector2> points{{0.f, 0.f}};
      for (const UIElement* e : {first, sibling}) {
        // Asking for the rectangle also works out the places along the chain, which is what the
        // run with known places relies on. Each element adds 4 corners with 9 points each, so with
        // the origin there are 73 points. nextafter moves by one float, the smallest step there
        // is, and a zero offset is handled apart because 0 * INFINITY is not a number.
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
        // Puts back the saved position and does not subtract one again: a subtraction could round,
        // and the points gathered above would no longer sit on the edges.
        root->SetLocalPosition(at);
      }
      // Two empty lists are equal too, so the total is counted to show that the comparisons had
      // something to find.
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

namespace {

// An element whose class keeps its enable and disable hooks to itself.
class OwnHooksImage : public Image {
 protected:
  // Neither hook calls the base class, so whatever Image does in its own hooks doesn't happen
  // here. A cast must still notice when such an element is switched on or off.
  void OnEnable() override {}
  void OnDisable() override {}
};

// Elements around the point (50, 50) in every state a cast passes over: disabled, on inactive
// objects, no raycast target, under a canvas group, and one under the point that is a hit.
struct CandidateScene {
  // Members are initialised in this order, which is also the sibling order. The elements made in
  // the constructor come later and therefore lie on top of these.
  UIElement* hit = Panel("Hit", {0, 0, 100, 100});
  UIElement* disabled = Panel("Disabled", {40, 40, 20, 20});
  UIElement* noTarget = Panel("NoTarget", {40, 40, 20, 20});
  UIElement* asleep = Panel("Asleep", {40, 40, 20, 20});
  UIElement* shelf = Panel("Shelf", {600, 600, 10, 10});
  UIElement* shelved = Panel("Shelved", {45, 45, 10, 10}, shelf->transform());
  UIElement* away = Panel("Away", {300, 300, 10, 10});
  Image* grouped = nullptr;
  CanvasGroup* group = nullptr;
  OwnHooksImage* own = nullptr;
  OwnHooksImage* ownOff = nullptr;
  // Own and Grouped cover the point as well, so besides Hit there are hits from a class with its
  // own hooks and from below a canvas group.
  CandidateScene() {
    own = CreateGameObject("Own")->AddComponent<OwnHooksImage>();
    own->SetScreenRect({20, 20, 60, 60});
    ownOff = CreateGameObject("OwnOff")->AddComponent<OwnHooksImage>();
    ownOff->SetScreenRect({20, 20, 60, 60});
    ownOff->SetEnabled(false);
    disabled->SetEnabled(false);
    noTarget->raycastTarget = false;
    asleep->gameObject()->SetActive(false);
    shelf->gameObject()->SetActive(false);
    auto* holder = CreateGameObject("Holder");
    group = holder->AddComponent<CanvasGroup>();
    grouped = CreateGameObject("Grouped", holder->transform())->AddComponent<Image>();
    grouped->SetScreenRect({30, 30, 40, 40});
  }
};

// A component that casts from its enable hook: while its object wakes, the elements beside and
// below it are active and enabled before their own enable hooks have run.
class CastOnEnable : public Component {
 public:
  // The two answers from the latest run of the hook. It runs again when the object is activated
  // again, and each run replaces both lists.
  std::vector<UIElement*> kept, fresh;
  // Starts as false, so it stays false if the hook never ran.
  bool overInterface = false;

 protected:
  void OnEnable() override {
    // The kept cast goes first, so it can't profit from anything the fresh one works out.
    kept = KeptCast({50, 50});
    fresh = FreshCast({50, 50});
    overInterface = EventSystem::IsPointOverGameObject({50, 50});
  }
};

}  // namespace

// A cast passes over the elements that cannot be hit without reading them; after every kind of
// change, in the same frame as an earlier cast or a later one, it answers as a fresh cast would.
TEST(UI, CastAnswersAsAFreshOneAfterEveryChangeOfWhatItCanHit) {
  const Vector2 at{50, 50};
  // Declared outside the cases because one of them captures it by reference. It brings an element
  // on the root and another on a child, both made while the template is being built.
  const Template built{"Built", [](GameObject& root) {
                         root.AddComponent<UIElement>()->size = {1000, 1000};
                         auto* inner = CreateGameObject("Inner", root.transform());
                         inner->AddComponent<Label>()->size = {1000, 1000};
                       }};
  struct Case {
    const char* name;
    std::function<void(CandidateScene&)> change;
  };
  // The cases differ in how an element comes to be hit or passed over: through its own switch, its
  // flag, its object, an ancestor or a canvas group. Reparenting changes whether an element is
  // active without a call to SetActive or SetEnabled, and fading is compared with whatever
  // IsRaycastHit decides.
  const std::vector<Case> cases = {
      {"nothing", [](CandidateScene&) {}},
      {"enabled", [](CandidateScene& s) { s.disabled->SetEnabled(true); }},
      {"disabled", [](CandidateScene& s) { s.hit->SetEnabled(false); }},
      {"disabled and enabled again",
       [](CandidateScene& s) {
         s.hit->SetEnabled(false);
         s.hit->SetEnabled(true);
       }},
      {"raycast flag on", [](CandidateScene& s) { s.noTarget->raycastTarget = true; }},
      {"raycast flag off", [](CandidateScene& s) { s.hit->raycastTarget = false; }},
      {"raycast flag on while disabled, then enabled",
       [](CandidateScene& s) {
         s.disabled->raycastTarget = false;
         // The flag goes off and on while the element is disabled and can't be hit anyway.
         // Enabling it afterwards must take the latest value.
         s.disabled->raycastTarget = true;
         s.disabled->SetEnabled(true);
       }},
      {"raycast flag off while inactive, then activated",
       [](CandidateScene& s) {
         s.hit->gameObject()->SetActive(false);
         // The flag changes while the object is asleep, so waking it must not bring back the
         // element as it was before.
         s.hit->raycastTarget = false;
         s.hit->gameObject()->SetActive(true);
       }},
      {"activated", [](CandidateScene& s) { s.asleep->gameObject()->SetActive(true); }},
      {"parent activated", [](CandidateScene& s) { s.shelf->gameObject()->SetActive(true); }},
      {"deactivated", [](CandidateScene& s) { s.hit->gameObject()->SetActive(false); }},
      {"reparented under an inactive parent",
       [](CandidateScene& s) { s.hit->transform()->SetParent(s.shelf->transform()); }},
      {"reparented from an inactive parent",
       [](CandidateScene& s) { s.shelved->transform()->SetParent(s.away->transform()); }},
      {"moved away",
       [](CandidateScene& s) {
         s.hit->transform()->SetPosition({900, 900, 0});
       }},
      {"moved under the point",
       [](CandidateScene& s) {
         s.away->transform()->SetPosition({50, 50, 0});
       }},
      {"grown over the point",
       [](CandidateScene& s) {
         s.away->transform()->SetLocalScale({40, 40, 1});
       }},
      {"sibling order", [](CandidateScene& s) { s.hit->transform()->SetAsFirstSibling(); }},
      {"destroyed", [](CandidateScene& s) { Destroy(s.hit->gameObject()); }},
      {"destroyed at once", [](CandidateScene& s) { DestroyImmediate(s.hit->gameObject()); }},
      {"element removed", [](CandidateScene& s) { DestroyImmediate(s.hit); }},
      {"new element",
       [](CandidateScene&) {
         Panel("New", {45, 45, 10, 10});
       }},
      {"new element on an inactive object, then activated",
       [](CandidateScene& s) {
         s.asleep->gameObject()->AddComponent<Label>()->size = {1000, 1000};
         s.asleep->gameObject()->SetActive(true);
       }},
      {"built from a template", [&](CandidateScene&) { Instantiate(built); }},
      {"canvas group lets rays through",
       [](CandidateScene& s) { s.group->blocksRaycasts = false; }},
      {"canvas group faded", [](CandidateScene& s) { s.group->alpha = 0.f; }},
      {"canvas group disabled after letting rays through",
       [](CandidateScene& s) {
         s.group->blocksRaycasts = false;
         s.group->SetEnabled(false);
       }},
      {"graphic faded", [](CandidateScene& s) { s.grouped->SetAlpha(0.f); }},
      {"own hooks: disabled", [](CandidateScene& s) { s.own->SetEnabled(false); }},
      {"own hooks: enabled", [](CandidateScene& s) { s.ownOff->SetEnabled(true); }},
      {"own hooks: deactivated and activated",
       [](CandidateScene& s) {
         s.own->gameObject()->SetActive(false);
         // OwnOff comes in while Own is out, and Own returns after it. The answer must still
         // follow the hierarchy, where Own stands first, and not the order in which they came in.
         s.ownOff->SetEnabled(true);
         s.own->gameObject()->SetActive(true);
       }},
  };
  // Running a frame after the change gives the engine its usual chance to catch up; without it the
  // cast has to cope alone.
  for (bool nextFrame : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (nextFrame ? ", next frame" : ", same frame"));
      World world;
      HeadlessPlatform platform(world);
      CandidateScene scene;
      // Lets the scene go through a frame before the first cast, so the changes act on elements
      // that are already running.
      platform.RunFrames(1);
      ASSERT_EQ(KeptCast(at), FreshCast(at));
      c.change(scene);
      if (nextFrame) platform.RunFrames(1);
      const std::vector<UIElement*> fresh = FreshCast(at);
      EXPECT_EQ(KeptCast(at), fresh);
      EXPECT_EQ(EventSystem::IsPointOverGameObject(at), !fresh.empty());
    }
  }
}

// While objects wake, an element may be active and enabled before its enable hook has run: a
// cast from another component's enable hook still finds it.
TEST(UI, CastFromAnEnableHookFindsTheElementsWakingWithIt) {
  struct Case {
    const char* name;
    std::function<CastOnEnable*()> wake;
  };
  const std::vector<Case> cases = {
      {"a template's root casts, its child is an element",
       [] {
         CastOnEnable* probe = nullptr;
         // The builder has to run inside Instantiate: it writes to a local variable that is
         // returned right after. If it did not run, the null check in the loop below would stop
         // the test.
         Instantiate(Template{"Built", [&](GameObject& root) {
                                probe = root.AddComponent<CastOnEnable>();
                                auto* child = CreateGameObject("Child", root.transform());
                                child->AddComponent<Image>()->SetScreenRect({0, 0, 100, 100});
                              }});
         return probe;
       }},
      {"an object with the caster before its element activated",
       [] {
         auto* go = CreateGameObject("Woken");
         go->SetActive(false);
         // The caster is added before the element, so that its hook comes first when the object
         // wakes.
         auto* probe = go->AddComponent<CastOnEnable>();
         go->AddComponent<UIElement>()->SetScreenRect({0, 0, 100, 100});
         go->SetActive(true);
         return probe;
       }},
      {"a parent activated above an element that was cast before",
       [] {
         auto* parent = CreateGameObject("Parent");
         auto* probe = parent->AddComponent<CastOnEnable>();
         Panel("Child", {0, 0, 100, 100}, parent->transform());
         parent->SetActive(false);
         // Keeps an answer from while Child is inactive. When the parent wakes, the hook must not
         // be given that older list.
         EventSystem::RaycastAll({50, 50});
         parent->SetActive(true);
         return probe;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    HeadlessPlatform platform(world);
    Panel("Back", {0, 0, 500, 500});
    // Leaves a kept cast that holds Back alone, which is out of date as soon as the case wakes its
    // element.
    EventSystem::RaycastAll({50, 50});
    CastOnEnable* probe = c.wake();
    ASSERT_NE(probe, nullptr);
    // Exactly Back and the waking element. Checking the number shows that the element really was
    // active and enabled during the hook; without it, two lists that both lacked it would pass.
    EXPECT_EQ(probe->fresh.size(), 2u);
    EXPECT_EQ(probe->kept, probe->fresh);
    EXPECT_TRUE(probe->overInterface);
    // Asks again after waking has finished, since the cast made in the middle of it must not leave
    // a wrong answer behind.
    EXPECT_EQ(KeptCast({50, 50}), FreshCast({50, 50}));
  }
}

// Many elements switched on and off in turn, more than the cast's first storage holds: the cast
// finds exactly the ones a fresh cast finds, in the same order, after every step.
TEST(UI, CastKeepsUpWithManyElementsSwitchedOnAndOff) {
  World world;
  HeadlessPlatform platform(world);
  std::vector<UIElement*> elements;
  // All share one rectangle, so position never decides: a wrong answer can only come from the
  // switches, the flags or the order.
  for (int i = 0; i < 300; ++i) elements.push_back(Panel("Element", {0, 0, 100, 100}));
  // Steps of different strides, so that the kept set fills, empties and refills unevenly.
  for (int stride : {1, 7, 3, 11, 2}) {
    for (int round = 0; round < 2; ++round) {
      // Flips every stride-th element, starting at the round number. With stride 1, round 0
      // disables all 300 and round 1 enables 299 of them again, so the set goes from empty to
      // nearly full in one step.
      for (size_t i = static_cast<size_t>(round); i < elements.size();
           i += static_cast<size_t>(stride))
        elements[i]->SetEnabled(!elements[i]->enabled());
      // The start depends on the stride and not on the round, so the second round undoes the flags
      // of the first. With stride 1, the 60 elements 1, 6, up to 296 go off and then on again.
      for (size_t i = static_cast<size_t>(stride); i < elements.size(); i += 5)
        elements[i]->raycastTarget = !elements[i]->raycastTarget;
      platform.RunFrames(1);
      SCOPED_TRACE("stride " + std::to_string(stride) + ", round " + std::to_string(round));
      EXPECT_EQ(KeptCast({50, 50}), FreshCast({50, 50}));
    }
  }
  // Removes them one by one in creation order, whether enabled or not; afterwards nothing may be
  // left to hit, and a new element must be found as usual.
  for (UIElement* e : elements) DestroyImmediate(e->gameObject());
  EXPECT_TRUE(KeptCast({50, 50}).empty());
  auto* last = Panel("Last", {0, 0, 100, 100});
  EXPECT_EQ(KeptCast({50, 50}), std::vector<UIElement*>{last});
}
