#include "engine/spline_path.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

SplinePath* Line(Vector3 from, Vector3 to, Vector3 at = {}) {
  auto* go = CreateGameObject("Path");
  go->transform()->SetPosition(at);
  auto* path = go->AddComponent<SplinePath>();
  path->waypoints = {from, (from + to) * 0.5f, to};
  return path;
}
}  // namespace

TEST(SplinePath, AStraightPathIsEvenInEveryUnit) {
  World world;
  SplinePath* path = Line({0, 0, 0}, {4, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(path->PathLength(), 4.f, 1e-3f);
  EXPECT_FLOAT_EQ(path->MaxUnit(PathUnits::PathUnits), 2.f);
  EXPECT_FLOAT_EQ(path->MaxUnit(PathUnits::Normalized), 1.f);
  ExpectNear(path->EvaluatePosition(0.f), {0, 1, 0});  // world space: the object stands at y 1
  ExpectNear(path->EvaluatePosition(0.25f), {1, 1, 0});
  ExpectNear(path->EvaluatePosition(1.f), {4, 1, 0});
  ExpectNear(path->EvaluatePositionAtUnit(3.f, PathUnits::Distance), {3, 1, 0});
  ExpectNear(path->EvaluatePositionAtUnit(1.5f, PathUnits::PathUnits), {3, 1, 0});
  ExpectNear(path->EvaluateTangentAtUnit(0.5f, PathUnits::Normalized), {1, 0, 0});
  EXPECT_NEAR(path->ToPathUnits(0.75f, PathUnits::Normalized), 1.5f, 1e-3f);
  EXPECT_NEAR(path->FromPathUnits(1.5f, PathUnits::Distance), 3.f, 1e-3f);
}

TEST(SplinePath, AnOpenPathGoesOnStraightPastItsEnds) {
  World world;
  SplinePath* path = Line({0, 0, 0}, {4, 0, 0});
  ExpectNear(path->EvaluatePosition(1.25f), {5, 0, 0});
  ExpectNear(path->EvaluatePosition(-0.5f), {-2, 0, 0});
}

TEST(SplinePath, ALoopedPathWrapsRound) {
  World world;
  auto* path = CreateGameObject("Square")->AddComponent<SplinePath>();
  path->waypoints = {{0, 1, 0}, {1, 0, 0}, {0, -1, 0}, {-1, 0, 0}};
  path->looped = true;
  EXPECT_FLOAT_EQ(path->MaxUnit(PathUnits::PathUnits), 4.f);
  ExpectNear(path->EvaluatePosition(0.f), {0, 1, 0});
  ExpectNear(path->EvaluatePosition(1.f), {0, 1, 0});
  ExpectNear(path->EvaluatePosition(0.5f), {0, -1, 0});
  ExpectNear(path->EvaluatePosition(1.25f), path->EvaluatePosition(0.25f));
  ExpectNear(path->EvaluatePosition(-0.25f), path->EvaluatePosition(0.75f));
  ExpectNear(path->EvaluatePositionAtUnit(5.f, PathUnits::PathUnits), {1, 0, 0});
}

TEST(SplinePath, FewWaypointsAnswerTheirOnlyPoint) {
  World world;
  auto* go = CreateGameObject("Empty");
  go->transform()->SetPosition({2, 3, 4});
  auto* path = go->AddComponent<SplinePath>();
  ExpectNear(path->EvaluatePosition(0.5f), {2, 3, 4});
  path->waypoints = {{1, 0, 0}};
  ExpectNear(path->EvaluatePosition(7.f), {3, 3, 4});
  EXPECT_FLOAT_EQ(path->PathLength(), 0.f);
}

TEST(SplinePath, AnEditedPathIsMeasuredAfresh) {
  World world;
  SplinePath* path = Line({0, 0, 0}, {4, 0, 0});
  EXPECT_NEAR(path->PathLength(), 4.f, 1e-3f);
  path->waypoints = {{0, 0, 0}, {0, 0, 10}};
  EXPECT_NEAR(path->PathLength(), 10.f, 1e-3f);
  ExpectNear(path->EvaluatePosition(0.5f), {0, 0, 5});
}

// The point last answered is remembered: asking again after any edit of the path, its object or
// the units must answer exactly what a path that never answered before answers.
TEST(SplinePath, APointAskedAgainFollowsEveryEdit) {
  World world;
  struct Edit {
    const char* name;
    void (*apply)(SplinePath&);
  };
  const Edit edits[] = {
      {"nothing", [](SplinePath&) {}},
      {"a waypoint moved", [](SplinePath& p) { p.waypoints[1].y = 1.f; }},
      {"a waypoint's zero signed", [](SplinePath& p) { p.waypoints[0].z = -0.f; }},
      {"a waypoint added",
       [](SplinePath& p) {
         p.waypoints.push_back({6, 1, 0});
       }},
      {"looped", [](SplinePath& p) { p.looped = true; }},
      {"its object moved",
       [](SplinePath& p) {
         p.transform()->SetPosition({0, 3, 0});
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    SplinePath* asked = Line({0, 0, 0}, {4, 0, 0});
    for (PathUnits units : {PathUnits::Normalized, PathUnits::Distance, PathUnits::PathUnits})
      (void)asked->EvaluatePositionAtUnit(0.3f, units);
    (void)asked->EvaluatePositionAtUnit(0.7f, PathUnits::Normalized);
    SplinePath* fresh = Line({0, 0, 0}, {4, 0, 0});
    e.apply(*asked);
    e.apply(*fresh);
    for (PathUnits units : {PathUnits::Normalized, PathUnits::Distance, PathUnits::PathUnits}) {
      EXPECT_EQ(asked->EvaluatePositionAtUnit(0.7f, units),
                fresh->EvaluatePositionAtUnit(0.7f, units));
      EXPECT_EQ(asked->EvaluatePositionAtUnit(0.7f, units),
                fresh->EvaluatePositionAtUnit(0.7f, units));
    }
  }
}

TEST(PathFollower, RidesItsPathByPositionAndBySpeed) {
  World world;
  HeadlessPlatform platform(world, 0.25f);
  SplinePath* path = Line({0, 0, 0}, {4, 0, 0});
  auto* cart = CreateGameObject("Cart")->AddComponent<PathFollower>();
  cart->path = path;
  cart->positionUnits = PathUnits::Normalized;
  cart->SetPathPosition(0.5f);
  ExpectNear(cart->transform()->position(), {2, 0, 0});
  cart->positionUnits = PathUnits::Distance;
  cart->position = 0.f;
  cart->speed = 2.f;  // units a second
  platform.RunFrames(2);
  ExpectNear(cart->transform()->position(), {1, 0, 0});
}
