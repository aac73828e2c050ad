/*
 * Exercises sampling a path through waypoints by normalized position, distance or path units, and
 * followers that ride such a path. The early tests compare against hand-worked points within a
 * tolerance. The later ones guard against stale results: they use one path or follower, change
 * something it depends on, and require the same answer as a twin worked out afresh. The follower's
 * twin goes through the same placements and the same change in the same order. The last test
 * rebuilds the length table through the public calls and checks the distance lookup bit for bit
 * against a plain binary search.
 */
#include "engine/spline_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/same_bits.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The midpoint makes two equal segments, so path units run from 0 to 2 and each one covers half
// the length. The waypoints are relative to the object.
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
  // Three quarters of the length 4 is distance 3, and at 2 units of length a segment that is path
  // unit 1.5.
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
  // Looping adds a closing segment from the last waypoint to the first, so four waypoints give 4
  // units, where an open path of three gives 2.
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
  // With no waypoints the answer is the object's own position. With one, it is that waypoint in
  // world space, (1, 0, 0) + (2, 3, 4) = (3, 3, 4), even when asked for a position of 7.
  ExpectNear(path->EvaluatePosition(0.5f), {2, 3, 4});
  path->waypoints = {{1, 0, 0}};
  ExpectNear(path->EvaluatePosition(7.f), {3, 3, 4});
  EXPECT_FLOAT_EQ(path->PathLength(), 0.f);
}

TEST(SplinePath, AnEditedPathIsMeasuredAfresh) {
  World world;
  SplinePath* path = Line({0, 0, 0}, {4, 0, 0});
  EXPECT_NEAR(path->PathLength(), 4.f, 1e-3f);
  // The waypoints are a plain field, so no call tells the path of this edit. It must notice by
  // itself that the length it just gave no longer holds.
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
  // One entry changes nothing, to check plain reuse. The signed zero equals the old value under
  // ==, so an edit check by float value would not see it.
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
    // The last question before the edit is 0.7 normalized, the same one the loop below asks first,
    // so a stale answer would show at once.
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
  // Two frames of 0.25 s at speed 2 advance the position by 1, which in distance units is x 1.
  platform.RunFrames(2);
  ExpectNear(cart->transform()->position(), {1, 0, 0});
}

// A rig of a follower riding a looped path, both under one turned and scaled parent (the
// follower on a mount of its own), as the turn hint rides the clock's face.
struct Ride {
  GameObject* holder;
  SplinePath* path;
  PathFollower* cart;
  Transform* mount;  // the cart's own parent
};

Ride MakeRide() {
  GameObject* holder = CreateGameObject("Holder");
  holder->transform()->SetPosition({1.5f, -2.f, 0.25f});
  // The turn and the uneven scale set local and world points apart, so a placement that left out
  // the parents would land elsewhere.
  holder->transform()->SetLocalRotation(Quaternion::Euler(0.f, 0.f, 33.f));
  holder->transform()->SetLocalScale({1.25f, 0.75f, 1.f});
  auto* path = CreateGameObject("Path", holder->transform())->AddComponent<SplinePath>();
  path->looped = true;
  // Eight points on a circle of radius 3, counterclockwise from the top: k = 2 gives about (-3,
  // 0). The loop closes the gap from k = 7 to k = 0, so the first point is not repeated.
  for (int k = 0; k < 8; ++k) {
    const float a = 2.f * Mathf::PI * static_cast<float>(k) / 8.f;
    path->waypoints.push_back({-std::sin(a) * 3.f, std::cos(a) * 3.f, 0.f});
  }
  Transform* mount = CreateGameObject("Mount", holder->transform())->transform();
  mount->SetLocalPosition({0.5f, 0.f, -0.1f});
  auto* cart = CreateGameObject("Cart", mount)->AddComponent<PathFollower>();
  cart->path = path;
  cart->positionUnits = PathUnits::Normalized;
  return {holder, path, cart, mount};
}

// A follower that comes back to positions it was placed at before lands exactly where one that
// was never placed lands, after any change of what the placement depends on.
TEST(PathFollower, APositionPlacedAgainFollowsEveryChange) {
  World world;
  struct Change {
    const char* name;
    void (*apply)(Ride&);
  };
  const Change changes[] = {
      {"nothing", [](Ride&) {}},
      {"a waypoint moved", [](Ride& r) { r.path->waypoints[2].x += 0.5f; }},
      {"a waypoint's zero signed", [](Ride& r) { r.path->waypoints[0].z = -0.f; }},
      {"a waypoint added",
       [](Ride& r) {
         r.path->waypoints.push_back({0.5f, 0.5f, 0.f});
       }},
      {"opened", [](Ride& r) { r.path->looped = false; }},
      {"the path's object moved",
       [](Ride& r) {
         r.path->transform()->SetLocalPosition({0, 1, 0});
       }},
      {"the cart's parent moved",
       [](Ride& r) {
         r.mount->SetLocalPosition({0.f, 0.5f, 0.f});
       }},
      {"the cart's parent turned",
       [](Ride& r) { r.mount->SetLocalRotation(Quaternion::Euler(0, 0, -15.f)); }},
      {"the parent turned",
       [](Ride& r) { r.holder->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 40.f)); }},
      {"the parent scaled",
       [](Ride& r) {
         r.holder->transform()->SetLocalScale({2.f, 1.f, 1.f});
       }},
      {"the cart moved to another parent",
       [](Ride& r) { r.cart->transform()->SetParent(r.path->transform(), false); }},
      {"the cart moved to the root",
       [](Ride& r) { r.cart->transform()->SetParent(nullptr, false); }},
      {"the path riding on the cart",
       [](Ride& r) { r.path->transform()->SetParent(r.cart->transform(), false); }},
      {"other units", [](Ride& r) { r.cart->positionUnits = PathUnits::Distance; }},
      {"another path",
       [](Ride& r) {
         auto* other = CreateGameObject("Other", r.holder->transform())->AddComponent<SplinePath>();
         other->waypoints = {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}};
         r.cart->path = other;
       }},
      {"its path replaced on its object",
       [](Ride& r) {
         GameObject* go = r.path->gameObject();
         // The copy is taken before the component is destroyed. Halving the points makes the new
         // path answer differently, so a placement remembered from the old one would show.
         std::vector<Vector3> halved = r.path->waypoints;
         for (Vector3& w : halved) w = w * 0.5f;
         DestroyImmediate(r.path);
         auto* again = go->AddComponent<SplinePath>();
         again->waypoints = halved;
         again->looped = true;
         r.cart->path = again;
       }},
  };
  // In normalized units the loop takes 1.2 as 0.2 and -0.4 as 0.6. 0 and -0 compare equal but
  // differ in bits.
  const float positions[] = {0.f, 0.25f, 0.3f, -0.f, 0.7f, 1.f, 1.2f, -0.4f};
  // What a placement is: the follower's object put at the path's point, worked out afresh.
  auto placeAfresh = [](Ride& r, float p) {
    r.cart->transform()->SetPosition(
        r.cart->path.get()->EvaluatePositionAtUnit(p, r.cart->positionUnits));
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Ride placed = MakeRide();
    std::vector<float> before, after;  // the placements before and after the change
    for (int lap = 0; lap < 2; ++lap)
      for (float p : positions) {
        placed.cart->SetPathPosition(p);
        before.push_back(p);
      }
    c.apply(placed);
    // The first lap comes back to positions placed before the change, where stale results would
    // show; the later laps come back to ones placed since.
    for (int lap = 0; lap < 3; ++lap)
      for (float p : positions) {
        placed.cart->SetPathPosition(p);
        after.push_back(p);
        // A follower whose path rides on it starts from where it stands: the same history.
        Ride fresh = MakeRide();
        // Replays the 16 earlier placements, the change, then the later ones up to this one. With
        // the path riding on the cart, each placement also moves the path, so order matters.
        for (float q : before) placeAfresh(fresh, q);
        c.apply(fresh);
        for (float q : after) placeAfresh(fresh, q);
        EXPECT_TRUE(SameBits(placed.cart->transform()->localPosition(),
                             fresh.cart->transform()->localPosition()))
            << "lap " << lap << " at " << p;
        EXPECT_TRUE(
            SameBits(placed.cart->transform()->position(), fresh.cart->transform()->position()));
        DestroyImmediate(fresh.holder);
      }
    DestroyImmediate(placed.holder);
  }
}

// A distance is placed on the curve exactly where a binary search of the length table places
// it, however unevenly the lengths grow along the path and wherever the distance falls.
TEST(SplinePath, ADistanceIsPlacedWhereTheBinarySearchPlacesIt) {
  World world;
  auto* path = CreateGameObject("Uneven")->AddComponent<SplinePath>();
  // The gaps between waypoints run from about 0.01 to over 21, while each segment gets the same
  // number of samples, so the table's steps differ widely in size.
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
    // Finds the last sample not above d. At the full length the search runs off the end, so the
    // index is cut from 80 to 79; the fraction is then 1 and the result (79 + 1) / 16 = 5.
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
  // Each sample and its nearest floats test the spot where the lookup passes from one table
  // interval to the next.
  for (size_t k = 0; k < table.size(); ++k)
    for (float d : {table[k], std::nextafter(table[k], 0.f), std::nextafter(table[k], 1e9f)})
      distances.push_back(d);
  for (int k = 0; k <= 200; ++k) distances.push_back(table.back() * static_cast<float>(k) / 200.f);
  // Compares bits because NaN is not equal to itself and -0 equals 0 under ==.
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float d : distances)
    EXPECT_TRUE(same(path->ToPathUnits(d, PathUnits::Distance), searched(d))) << d;
}
