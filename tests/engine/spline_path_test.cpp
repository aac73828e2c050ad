#include "engine/spline_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

// A distance is placed on the curve exactly where a binary search of the length table places
// it, however unevenly the lengths grow along the path and wherever the distance falls.
TEST(SplinePath, ADistanceIsPlacedWhereTheBinarySearchPlacesIt) {
  World world;
  auto* path = CreateGameObject("Uneven")->AddComponent<SplinePath>();
  path->waypoints = {{0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0.01f, 0},
                     {9, 4, 0}, {9.5f, 4, 0},  {30, -2, 1}};
  // The table, read back at its samples: 16 a segment, the last one being the length.
  constexpr int kPerSegment = 16;
  const int samples = 5 * kPerSegment + 1;
  std::vector<float> table;
  for (int k = 0; k + 1 < samples; ++k)
    table.push_back(path->FromPathUnits(static_cast<float>(k) / kPerSegment, PathUnits::Distance));
  table.push_back(path->PathLength());
  auto searched = [&](float d) {
    d = std::clamp(d, 0.f, table.back());
    auto it = std::upper_bound(table.begin(), table.end(), d);
    size_t i = it == table.begin() ? 0 : static_cast<size_t>(it - table.begin()) - 1;
    i = std::min(i, table.size() - 2);
    const float span = table[i + 1] - table[i];
    const float frac = span > 0.f ? (d - table[i]) / span : 0.f;
    return (static_cast<float>(i) + frac) / kPerSegment;
  };
  std::vector<float> distances = {-1.f,
                                  -0.f,
                                  0.f,
                                  1e-9f,
                                  table.back(),
                                  table.back() * 2.f,
                                  std::numeric_limits<float>::quiet_NaN()};
  for (size_t k = 0; k < table.size(); ++k)
    for (float d : {table[k], std::nextafter(table[k], 0.f), std::nextafter(table[k], 1e9f)})
      distances.push_back(d);
  for (int k = 0; k <= 200; ++k) distances.push_back(table.back() * static_cast<float>(k) / 200.f);
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float d : distances)
    EXPECT_TRUE(same(path->ToPathUnits(d, PathUnits::Distance), searched(d))) << d;
}
