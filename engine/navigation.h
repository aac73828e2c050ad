// Navigation meshes, headless. Walkable ground is a set of convex polygons on scene objects
// (NavMeshSurface), each in one named area (0 to 31); an area mask has bit i set for area i.
// Polygons that share an edge (both end points within 1e-3) are connected. The queries answer
// the nearest walkable point and the shortest path over the polygons whose areas are in a mask;
// the agent walks its object along such a path, turning towards where it goes.
//
//   auto* stage = go->AddComponent<engine::NavMeshSurface>();
//   stage->polygons.push_back({{{-5, 0, -2}, {5, 0, -2}, {5, 0, 2}, {-5, 0, 2}}, 0});
//   agent->SetDestination({3, 0, 1});
//
// Positions are world space, y up; a polygon's ground is the plane through its vertices (a
// vertical polygon is ignored).
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct NavMeshPolygon {
  std::vector<Vector3> vertices;  // the object's local space, in order round the polygon
  int area = 0;
};

// Walkable polygons. Only enabled surfaces on active objects count.
class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;
  std::vector<NavMeshPolygon> polygons;

 protected:
  bool TakesPartInFrames() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavMesh;
  // Counted by the queries: enabled, on an active object, not being destroyed.
  bool Counts() const { return isActiveAndEnabled() && !IsDestroying(); }
  // Whether anything a path is planned over changed since the last look (the first look counts
  // as a change); `ordered`: where the surface stands in the walk of the world matters too.
  bool ChangedSinceSeen(bool ordered) const;

  // What the surface was when last looked at.
  struct Seen {
    bool valid = false;
    bool counted = false;  // active and enabled
    uint64_t pose = 0;
    std::vector<NavMeshPolygon> polygons;
    const void* scene = nullptr;
    std::vector<int> place;  // sibling places from the surface up to its root
    std::vector<int> scratch;
  };
  mutable Seen seen_;
};

struct NavMeshHit {
  Vector3 position;
  float distance = std::numeric_limits<float>::infinity();
  int mask = 0;  // the area bit of the polygon hit
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  std::vector<Vector3> corners;  // from the start to the end, both included
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  // A point counts as on a polygon when within this height of its ground.
  static constexpr float OnMeshHeight = 0.5f;

  // The index of a named area, -1 when no area has that name. Areas 0 "Walkable",
  // 1 "Not Walkable" and 2 "Jump" exist in every world; content names the others.
  static int GetAreaFromName(std::string_view name);
  // Names area `index` (0 to 31; others are ignored).
  static void SetAreaName(int index, std::string name);

  // The walkable point nearest `source` among the areas of `areaMask`, within `maxDistance`.
  static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask);
  // The shortest path from `from` (which must lie on the mesh) towards `to`. When `to` cannot
  // be reached (off the mesh, or on polygons not connected to the start) the path ends at the
  // reachable point nearest to it and is partial. False, with an invalid path, when `from` is
  // not on the mesh.
  static bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);
  // Whether `point` lies on a polygon of the mask; `ground` is then the point on its ground.
  static bool IsOnMesh(Vector3 point, int areaMask, Vector3* ground = nullptr);
  // Changes whenever what paths are planned over may have: a surface made, destroyed, switched
  // on or off (itself or through its objects), moved (itself or an ancestor), its polygons
  // edited, or the order of two surfaces in the world changed. The same answer: the same
  // polygons in the same order, so the same request plans the same path.
  static uint64_t MeshVersion();
};

// Walks its object over the mesh. Enabling it places it on the mesh when it stands on (or
// within OnMeshHeight above or below) a polygon of its mask; otherwise it stays off the mesh and
// plans nothing until warped on.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;          // world units per second
  float angularSpeed = 120.f;  // degrees per second
  float acceleration = 8.f;    // units per second squared; 0 or less: full speed at once
  int areaMask = NavMesh::AllAreas;
  bool updateRotation = true;  // turn the object towards where it walks
  bool isStopped = false;

  // Plans a path to the target (or, when unreachable, to the reachable point nearest it). False
  // when the agent is off the mesh or disabled.
  bool SetDestination(Vector3 target);
  // Moves the agent to the point at once, dropping its path; true when it lands on the mesh.
  bool Warp(Vector3 position);
  void ResetPath();

  Vector3 destination() const { return destination_; }
  bool isOnNavMesh() const;
  bool hasPath() const { return !corners_.empty(); }
  NavMeshPathStatus pathStatus() const { return status_; }
  // Where the path ends (the agent's own position without a path).
  Vector3 pathEndPosition() const;
  // Length of the path still to walk.
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }
  const std::vector<Vector3>& pathCorners() const { return corners_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  bool onMesh_ = false;
  Vector3 destination_;
  std::vector<Vector3> corners_;  // still to reach, nearest first
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  Vector3 velocity_;
  float currentSpeed_ = 0.f;

  // The last path planned, with what it was planned from: rigs ask for the same destination
  // every frame, mostly from where they already stand.
  struct Plan {
    bool valid = false;
    Vector3 from;
    Vector3 to;
    int areaMask = 0;
    uint64_t meshVersion = 0;
    bool found = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // after the start
  };
  Plan plan_;
};

}  // namespace engine
