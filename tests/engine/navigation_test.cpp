/*
 * Checks ground queries, path planning and walking agents on small meshes whose answers can be
 * worked out by hand. Each test makes a World first; object creation and the NavMesh calls then
 * act on it without being handed it. Surfaces supply polygons, NavMesh samples and plans over the
 * enabled ones, and an agent holds its path and follows it as the platform steps frames. The later
 * tests change the scene bit by bit and compare what agents and queries answer with a result
 * worked out afresh.
 */
#include "engine/navigation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {

// The tolerance holds for each axis on its own, so two points may lie up to about 1.7 times eps
// apart and still pass.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The corners run round the square at one height. `area` is a number, not a mask: a query includes
// the square when bit 1 << area is set. Squares given the same coordinates along a side share that
// edge and can be walked across.
NavMeshPolygon Square(float x0, float z0, float x1, float z1, int area = 0, float y = 0.f) {
  return {{{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, area};
}

// An L of three unit squares: A (0..1, 0..1), B (1..2, 0..1) and C above B (1..2, 1..2), and an
// island D (5..6, 0..1) joined to nothing.
NavMeshSurface* LShape() {
  auto* surface = CreateGameObject("Floor")->AddComponent<NavMeshSurface>();
  // Only C is in area 3, the others are in area 0. A mask of 1 therefore closes C, and a mask of 1
  // << 3 leaves nothing else.
  surface->polygons = {Square(0, 0, 1, 1), Square(1, 0, 2, 1), Square(1, 1, 2, 2, 3),
                       Square(5, 0, 6, 1)};
  return surface;
}

NavMeshAgent* Agent(Vector3 at) {
  auto* go = CreateGameObject("Walker");
  go->transform()->SetPosition(at);
  auto* agent = go->AddComponent<NavMeshAgent>();
  // With frames of a quarter second this gives half a unit a frame, the figure behind the walking
  // tests' distances.
  agent->speed = 2.f;
  agent->acceleration = 0.f;  // full speed at once, so distances are exact
  return agent;
}

}  // namespace

TEST(NavMesh, AreasHaveNamesAndEveryWorldStartsWithTheBuiltInOnes) {
  {
    World world;
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2);
    EXPECT_EQ(NavMesh::GetAreaFromName("Stage"), -1);
    NavMesh::SetAreaName(3, "Stage");
    // An area number is also a bit position in a 32-bit mask, so 40 has no place there and the
    // name stays unknown.
    NavMesh::SetAreaName(40, "Nowhere");  // ignored
    EXPECT_EQ(NavMesh::GetAreaFromName("Stage"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Nowhere"), -1);
  }
  // Made after the first world has gone at the brace. The name set there does not carry over, so
  // area names belong to a world and not to the process.
  World next;
  EXPECT_EQ(NavMesh::GetAreaFromName("Stage"), -1);
}

TEST(NavMesh, SamplePositionFindsTheNearestGroundOfTheMaskWithinTheLimit) {
  World world;
  LShape();
  NavMeshHit hit;
  ASSERT_TRUE(
      NavMesh::SamplePosition({0.5f, 2.f, 0.5f}, hit, NavMesh::Infinity, NavMesh::AllAreas));
  ExpectNear(hit.position, {0.5f, 0.f, 0.5f});
  EXPECT_NEAR(hit.distance, 2.f, 1e-4f);
  // Off the side: the nearest edge point.
  ASSERT_TRUE(NavMesh::SamplePosition({-3.f, 0.f, 0.5f}, hit, NavMesh::Infinity, 1));
  ExpectNear(hit.position, {0.f, 0.f, 0.5f});
  // The edge is 3 units away and the limit is 2. The failed call also clears the `hit` flag that
  // the successful call before it had set.
  EXPECT_FALSE(NavMesh::SamplePosition({-3.f, 0.f, 0.5f}, hit, 2.f, 1));
  EXPECT_FALSE(hit.hit);
  // Only the areas of the mask count: area 3 is the square above B.
  ASSERT_TRUE(NavMesh::SamplePosition({0.5f, 0.f, 0.5f}, hit, NavMesh::Infinity, 1 << 3));
  // The point is on A, but A is masked out. The nearest point of C is its corner at (1, 1).
  ExpectNear(hit.position, {1.f, 0.f, 1.f});
  EXPECT_EQ(hit.mask, 1 << 3);
  EXPECT_FALSE(NavMesh::SamplePosition({0.5f, 0.f, 0.5f}, hit, NavMesh::Infinity, 0));
}

TEST(NavMesh, SlopedGroundAndDisabledSurfaces) {
  World world;
  auto* surface = CreateGameObject("Ramp")->AddComponent<NavMeshSurface>();
  // The ramp rises as fast as it runs, so the ground height equals x: at x = 1 it is 1. The query
  // at 1.2 is 0.2 above it and accepted, the one at 3 is 2 above it and refused.
  surface->polygons.push_back({{{0, 0, 0}, {2, 2, 0}, {2, 2, 2}, {0, 0, 2}}, 0});
  Vector3 ground;
  ASSERT_TRUE(NavMesh::IsOnMesh({1.f, 1.2f, 1.f}, NavMesh::AllAreas, &ground));
  ExpectNear(ground, {1.f, 1.f, 1.f});
  EXPECT_FALSE(NavMesh::IsOnMesh({1.f, 3.f, 1.f}, NavMesh::AllAreas));  // too far above
  surface->SetEnabled(false);
  EXPECT_FALSE(NavMesh::IsOnMesh({1.f, 1.f, 1.f}, NavMesh::AllAreas));
}

TEST(NavMesh, PathsGoRoundCornersAndEndNearestAnUnreachableTarget) {
  World world;
  LShape();
  NavMeshPath path;
  ASSERT_TRUE(
      NavMesh::CalculatePath({0.2f, 0.f, 0.8f}, {1.8f, 0.f, 1.8f}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A straight line would cross x = 1 at z = 1.3, outside A, which ends at z = 1. The path has to
  // bend at (1, 1), where A, B and C meet.
  ASSERT_EQ(path.corners.size(), 3u);
  ExpectNear(path.corners[0], {0.2f, 0.f, 0.8f});
  ExpectNear(path.corners[1], {1.f, 0.f, 1.f});  // the inner corner of the L
  ExpectNear(path.corners[2], {1.8f, 0.f, 1.8f});

  // Straight across two squares: no corner in between.
  ASSERT_TRUE(
      NavMesh::CalculatePath({0.5f, 0.f, 0.5f}, {1.5f, 0.f, 0.5f}, NavMesh::AllAreas, path));
  // Just the start and the end: crossing an edge shared by two squares adds no corner.
  EXPECT_EQ(path.corners.size(), 2u);

  // The island cannot be reached: the path ends at the reachable point nearest it.
  ASSERT_TRUE(
      NavMesh::CalculatePath({0.5f, 0.f, 0.5f}, {5.5f, 0.f, 0.5f}, NavMesh::AllAreas, path));
  // CalculatePath still returns true for a partial path, so a caller who needs to arrive must look
  // at the status. The end is on B's right edge, the reachable point closest to the island.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectNear(path.corners.back(), {2.f, 0.f, 0.5f});

  // Off the mesh altogether: the same.
  ASSERT_TRUE(
      NavMesh::CalculatePath({0.5f, 0.f, 0.5f}, {0.5f, 0.f, -4.f}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ExpectNear(path.corners.back(), {0.5f, 0.f, 0.f});

  // Without area 3 the top square is out of reach.
  ASSERT_TRUE(NavMesh::CalculatePath({0.2f, 0.f, 0.8f}, {1.8f, 0.f, 1.8f}, 1, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // C is closed to a mask of 1, so the end is the point of B straight below the target.
  ExpectNear(path.corners.back(), {1.8f, 0.f, 1.f});

  // A start off the mesh has no path.
  EXPECT_FALSE(NavMesh::CalculatePath({3.f, 0.f, 3.f}, {0.5f, 0.f, 0.5f}, NavMesh::AllAreas, path));
  // The same path object held a result from the call before. A failed call resets it, leaving no
  // old corners behind.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshAgent, StaysOffTheMeshUntilWarpedOn) {
  World world;
  LShape();
  NavMeshAgent* agent = Agent({3.f, 0.f, 3.f});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0.5f, 0.f, 0.5f}));
  EXPECT_FALSE(agent->hasPath());
  // The target is 0.3 above the floor. Warp accepts it and puts the agent down on the ground.
  EXPECT_TRUE(agent->Warp({0.5f, 0.3f, 0.5f}));
  EXPECT_TRUE(agent->isOnNavMesh());
  ExpectNear(agent->transform()->position(), {0.5f, 0.f, 0.5f});  // onto the ground
  EXPECT_FALSE(agent->Warp({8.f, 0.f, 8.f}));
  // The agent was on the mesh before this warp, so a failed one takes it off and does not leave it
  // where it was.
  EXPECT_FALSE(agent->isOnNavMesh());
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->Warp({0.5f, 0.f, 0.5f}));  // a disabled agent is never on the mesh
}

TEST(NavMeshAgent, WalksItsPathAtItsSpeedAndTurnsTowardsWhereItGoes) {
  World world;
  HeadlessPlatform platform(world, 0.25f);
  LShape();
  NavMeshAgent* agent = Agent({0.5f, 0.f, 0.5f});
  agent->angularSpeed = 360.f;
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({1.5f, 0.f, 1.5f}));
  EXPECT_TRUE(agent->hasPath());
  ExpectNear(agent->pathEndPosition(), {1.5f, 0.f, 1.5f});
  // The straight diagonal passes exactly through the inner corner at (1, 1), so the path is two
  // halves of 0.7071 each, about 1.414 in all.
  EXPECT_NEAR(agent->remainingDistance(), 2.f * 0.70710678f, 1e-3f);

  platform.Step();  // half a unit along the diagonal
  EXPECT_NEAR(Vector3::Distance(agent->transform()->position(), {0.5f, 0.f, 0.5f}), 0.5f, 1e-3f);
  EXPECT_NEAR(agent->velocity().magnitude(), 2.f, 1e-3f);
  // A quarter second at 360 degrees a second covers the 45 degree turn: it faces its way.
  ExpectNear(agent->transform()->forward(), Vector3{1, 0, 1}.normalized());

  // After the first frame about 0.914 is left, which takes two more frames at 0.5 each. The others
  // check that the agent stays at its end.
  platform.RunFrames(4);
  ExpectNear(agent->transform()->position(), {1.5f, 0.f, 1.5f});
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.f);
  // Velocity is checked after one more frame, in which the agent has no path left to follow.
  platform.Step();
  EXPECT_EQ(agent->velocity(), Vector3::zero());
}

TEST(NavMeshAgent, ANarrowerMaskTakesEffectAtTheNextPlan) {
  World world;
  HeadlessPlatform platform(world, 0.25f);
  LShape();
  NavMeshAgent* agent = Agent({1.5f, 0.f, 0.2f});
  ASSERT_TRUE(agent->SetDestination({1.5f, 0.f, 1.8f}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  platform.Step();
  agent->areaMask = 1;  // the top square is no longer walkable
  // The request repeats the destination, but the mask has changed since the last plan. The agent
  // has walked to z = 0.7, and the new path ends 0.3 further on, at the edge of C.
  ASSERT_TRUE(agent->SetDestination({1.5f, 0.f, 1.8f}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  ExpectNear(agent->pathEndPosition(), {1.5f, 0.f, 1.f});
  platform.RunFrames(4);
  ExpectNear(agent->transform()->position(), {1.5f, 0.f, 1.f});
  EXPECT_FALSE(agent->hasPath());
}

TEST(NavMeshAgent, AcceleratesFromRest) {
  World world;
  HeadlessPlatform platform(world, 0.25f);
  LShape();
  NavMeshAgent* agent = Agent({0.1f, 0.f, 0.5f});
  agent->acceleration = 4.f;  // 1 unit/s more each quarter second, up to 2
  ASSERT_TRUE(agent->SetDestination({1.9f, 0.f, 0.5f}));
  platform.Step();
  // The speed is raised before the move: 1 unit/s for a quarter second takes x from 0.1 to 0.35.
  // The next frame runs at 2 and adds 0.5, giving 0.85.
  EXPECT_NEAR(agent->transform()->position().x, 0.35f, 1e-4f);
  platform.Step();
  EXPECT_NEAR(agent->transform()->position().x, 0.85f, 1e-4f);
  EXPECT_NEAR(agent->velocity().x, 2.f, 1e-4f);
}

// The agent keeps its last plan while nothing it plans over changes. After any change, the same
// request (or a new one) must give exactly the path planned afresh.
struct PlanChange {
  const char* name;
  // Receives everything a plan depends on by reference, so a case can alter the scene, the agent
  // or the test's own target.
  std::function<void(NavMeshSurface& floor, Transform& stage, NavMeshAgent& agent, Vector3& target)>
      change;
};

TEST(NavMeshAgent, AKeptPlanGivesWayToEveryChangeItWouldSee) {
  const PlanChange cases[] = {
      {"nothing", [](NavMeshSurface&, Transform&, NavMeshAgent&, Vector3&) {}},
      {"its path walked or dropped meanwhile",
       [](NavMeshSurface&, Transform&, NavMeshAgent& a, Vector3&) { a.ResetPath(); }},
      {"another destination",
       [](NavMeshSurface&, Transform&, NavMeshAgent&, Vector3& t) {
         t = {0.5f, 0.f, 0.9f};
       }},
      {"a reachable destination",
       [](NavMeshSurface&, Transform&, NavMeshAgent&, Vector3& t) {
         t = {1.5f, 0.f, 1.5f};
       }},
      {"the agent moved",
       [](NavMeshSurface&, Transform&, NavMeshAgent& a, Vector3&) {
         a.transform()->SetPosition({0.25f, 0.f, 0.75f});
       }},
      {"the agent warped",
       [](NavMeshSurface&, Transform&, NavMeshAgent& a, Vector3&) {
         a.Warp({1.5f, 0.f, 0.5f});
       }},
      {"the agent moved off the mesh",
       [](NavMeshSurface&, Transform&, NavMeshAgent& a, Vector3&) {
         a.transform()->SetPosition({3.f, 0.f, 3.f});
       }},
      {"a narrower mask",
       [](NavMeshSurface&, Transform&, NavMeshAgent& a, Vector3&) { a.areaMask = 1; }},
      {"a vertex moved",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) {
         // This was B's corner at (2, 0). Pulling it out slants B's right edge and so shifts the
         // point nearest the island. The change is made directly in the public vector, with no
         // call that could announce it.
         f.polygons[1].vertices[1] = {2.5f, 0.f, 0.f};
       }},
      {"a vertex at -0 instead of 0", [](NavMeshSurface& f, Transform&, NavMeshAgent&,
                                         Vector3&) { f.polygons[0].vertices[0].y = -0.f; }},
      {"a polygon moved to an area the agent may not walk",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) { f.polygons[1].area = 5; }},
      {"a polygon added, joining the island",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) {
         // The new square shares an edge with B and one with D, so a path that ended at B can now
         // go on to the island.
         f.polygons.push_back(Square(2, 0, 5, 1));
       }},
      {"the polygons removed",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) { f.polygons.clear(); }},
      {"the surface moved",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) {
         // The polygons keep their numbers and only the transform moves. The plan has to notice
         // where the surface stands as well as what it holds.
         f.transform()->SetLocalPosition({0.2f, 0.f, 0.f});
       }},
      {"the surface's parent turned",
       [](NavMeshSurface&, Transform& s, NavMeshAgent&, Vector3&) {
         s.SetLocalEulerAngles({0.f, 10.f, 0.f});
       }},
      {"the surface switched off",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) { f.SetEnabled(false); }},
      {"the surface's parent deactivated", [](NavMeshSurface&, Transform& s, NavMeshAgent&,
                                              Vector3&) { s.gameObject()->SetActive(false); }},
      {"the surface destroyed",
       [](NavMeshSurface& f, Transform&, NavMeshAgent&, Vector3&) { DestroyImmediate(&f); }},
      {"another surface added, joining the island",
       [](NavMeshSurface&, Transform&, NavMeshAgent&, Vector3&) {
         CreateGameObject("Bridge")->AddComponent<NavMeshSurface>()->polygons = {
             Square(2, 0, 5, 1)};
       }},
      {"a second surface put before the first in the world",
       [](NavMeshSurface& f, Transform& s, NavMeshAgent&, Vector3&) {
         auto* twin = CreateGameObject("Twin", &s)->AddComponent<NavMeshSurface>();
         twin->polygons = f.polygons;
         // Without this difference the two surfaces would give the same path, and the order in
         // which they are read would not show.
         twin->polygons[1].vertices[0].y = 0.1f;  // a slightly raised copy of the middle square
         // The twin is put ahead of the floor under their shared parent, so a walk of the world
         // meets it first.
         twin->transform()->SetAsFirstSibling();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Transform* stage = CreateGameObject("Stage")->transform();
    auto* floor = CreateGameObject("Floor", stage)->AddComponent<NavMeshSurface>();
    floor->polygons = {Square(0, 0, 1, 1), Square(1, 0, 2, 1), Square(1, 1, 2, 2, 3),
                       Square(5, 0, 6, 1)};
    NavMeshAgent* agent = Agent({0.5f, 0.f, 0.5f});
    // Every area but 5 is allowed, so the case that sets B's area to 5 takes it out of the agent's
    // reach.
    agent->areaMask = ~(1 << 5);
    Vector3 target{5.5f, 0.f, 0.5f};  // the island: the path ends nearest it
    ASSERT_TRUE(agent->SetDestination(target));
    // Repeating the request before the change gives the agent a plan to keep; otherwise the cases
    // would only test first plans.
    ASSERT_TRUE(agent->SetDestination(target));  // asked again: kept
    c.change(*floor, *stage, *agent, target);
    // The first round may have to plan anew, the second may reuse that plan. Both must match a
    // fresh calculation.
    for (int again = 0; again < 2; ++again) {
      const Vector3 from = agent->transform()->position();
      const bool planned = agent->SetDestination(target);
      NavMeshPath fresh;
      // Off the mesh the calculation is skipped and `fresh` stays unfilled, which is why the loop
      // goes on before comparing paths.
      const bool expected =
          agent->isOnNavMesh() && NavMesh::CalculatePath(from, target, agent->areaMask, fresh);
      EXPECT_EQ(planned, expected);
      if (!agent->isOnNavMesh()) continue;
      EXPECT_EQ(agent->pathStatus(), fresh.status);
      // A calculated path begins with its start point, while the agent lists only the corners
      // ahead, so the first one is dropped. The empty case is apart because begin() + 1 is not
      // valid on an empty vector.
      const std::vector<Vector3> corners =
          fresh.corners.empty()
              ? std::vector<Vector3>{}
              : std::vector<Vector3>(fresh.corners.begin() + 1, fresh.corners.end());
      EXPECT_EQ(agent->pathCorners(), corners);
    }
  }
}

// The queries read the surfaces from the world's kept list: the same surfaces, in the same order,
// as a walk of the world finds them, after every change of what is there and where it stands.
// Two surfaces lie on the same spot in two areas, so the nearest ground is the first one's.
TEST(NavMesh, SurfacesAreReadInTheOrderAWalkOfTheWorldFindsThem) {
  World world;
  auto make = [](const char* name, int area) {
    auto* s = CreateGameObject(name)->AddComponent<NavMeshSurface>();
    // The squares coincide and differ only in area, so the mask of a hit tells which surface
    // answered.
    s->polygons = {Square(0, 0, 1, 1, area)};
    return s;
  };
  NavMeshSurface* a = make("A", 3);
  NavMeshSurface* b = make("B", 4);
  // The area of the first surface a walk of the world finds that is switched on; -1 for none.
  auto walked = [] {
    for (NavMeshSurface* s : FindObjectsOfType<NavMeshSurface>())
      if (s->isActiveAndEnabled() && !s->polygons.empty()) return s->polygons[0].area;
    return -1;
  };
  auto sampled = [] {
    NavMeshHit hit;
    // The point is one unit above every surface alike. The distance is a tie, and order alone
    // decides.
    if (!NavMesh::SamplePosition({0.5f, 1.f, 0.5f}, hit, NavMesh::Infinity, NavMesh::AllAreas))
      return -1;
    // Turns the one-bit mask back into its area number. A mask that is not exactly one of the 32
    // bits gives -2, which `walked` never returns, so the comparison fails.
    for (int area = 0; area < 32; ++area)
      if (hit.mask == 1 << area) return area;
    return -2;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    // The area expected to come first. -1 means that no fixed answer is demanded, and the step
    // only checks that query and walk agree.
    int first;
  };
  // Filled by a step and read by the last one through the reference their lambdas hold, so it must
  // outlive the list.
  NavMeshSurface* c = nullptr;
  // The steps build on each other in one world, so moving or removing one changes the expected
  // areas of those after it.
  const std::vector<Step> steps = {
      {"as made", [] {}, 3},
      {"the first one's object switched off", [&] { a->gameObject()->SetActive(false); }, 4},
      {"switched on again", [&] { a->gameObject()->SetActive(true); }, 3},
      {"the first one switched off", [&] { a->SetEnabled(false); }, 4},
      {"switched on again", [&] { a->SetEnabled(true); }, 3},
      {"the first one put under the second", [&] { a->transform()->SetParent(b->transform()); }, 4},
      {"taken out again", [&] { a->transform()->SetParent(nullptr); }, -1},
      {"the second one kept across loads", [&] { DontDestroyOnLoad(b->gameObject()); }, 3},
      {"a new one made", [&] { c = make("C", 5); }, 3},
      {"the first one destroyed", [&] { Destroy(a->gameObject()); }, -1},
      {"a frame later", [&] { world.Tick(0.1f); }, 5},
      {"the new one destroyed at once", [&] { DestroyImmediate(c->gameObject()); }, 4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const int expected = walked();
    if (step.first != -1) EXPECT_EQ(expected, step.first);
    // `sampled` runs after each change, so a kept list that had gone stale would differ from the
    // walk at the step that made it so.
    EXPECT_EQ(sampled(), expected);
  }
}
