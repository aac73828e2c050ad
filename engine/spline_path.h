// Spline paths and the follower that rides one. A path is a smooth curve (Catmull-Rom) through
// waypoints given in its object's local space; a position along it is given in one of three
// units:
//   PathUnits   waypoint index: 0 at the first waypoint, 1 at the second, ...
//   Distance    length along the curve from the first waypoint, in the path's own space
//   Normalized  share of the whole length: 0 at the start, 1 at the end
// Positions outside the path are answered too: a looped path wraps round, an open path goes on
// straight along its tangent at the end it has passed (so an overshooting easing overshoots).
//
//   auto* path = go->AddComponent<engine::SplinePath>();
//   path->waypoints = {{0, 0, 0}, {2, 1, 0}, {4, 0, 0}};
//   engine::Vector3 middle = path->EvaluatePosition(0.5f);
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/recent_pairs.h"

namespace engine {

enum class PathUnits { PathUnits = 0, Distance = 1, Normalized = 2 };

class SplinePath : public Component {
 public:
  std::vector<Vector3> waypoints;  // local space
  bool looped = false;             // the last waypoint joins the first

  // The range of positions in `units` (0 to the waypoint count less one, or the count when
  // looped; 0 to the length; 0 to 1).
  float MinUnit(PathUnits units) const;
  float MaxUnit(PathUnits units) const;
  float PathLength() const;

  // The world point at normalised position `t`.
  Vector3 EvaluatePosition(float t) const {
    return EvaluatePositionAtUnit(t, PathUnits::Normalized);
  }
  Vector3 EvaluatePositionAtUnit(float position, PathUnits units) const;
  // The world direction of travel there (unit length; zero for a path of fewer than two points).
  Vector3 EvaluateTangentAtUnit(float position, PathUnits units) const;
  // A position converted between units.
  float ToPathUnits(float position, PathUnits units) const;
  float FromPathUnits(float pathUnits, PathUnits units) const;

 protected:
  bool TakesPartInFrames() const override { return false; }

 private:
  friend class PathFollower;
  struct Samples {
    std::vector<Vector3> points;  // copy of the waypoints the table was made for
    bool looped = false;
    std::vector<float> distances;  // cumulative length at each sample
  };
  int SegmentCount() const;
  Vector3 Waypoint(int index) const;  // with mirrored end points for open paths
  Vector3 LocalPointAtPathUnit(float u) const;
  Vector3 LocalTangentAtPathUnit(float u) const;
  const Samples& DistanceTable() const;
  float DistanceAtPathUnit(float u) const;
  float PathUnitAtDistance(float d) const;
  // The same on a table already in hand.
  float DistanceAtPathUnit(const Samples& s, float u) const;
  float PathUnitAtDistance(const Samples& s, float d) const;
  // A local point at `distance`, extended past the ends of an open path.
  Vector3 LocalPointAtDistance(const Samples& s, float distance) const;
  // A count that reads the same only while every position gives the same local point as when it
  // was read (the waypoints have the very bits the table was made from), or 0 when there is no
  // such count. No two tables of any paths share one.
  uint64_t PointsKey() const;

  mutable Samples samples_;
  // Drawn afresh from a count of every path's tables whenever the table is made again or the
  // waypoints may have other bits than those the last local point was worked out from.
  mutable uint64_t tableVersion_ = 0;
  mutable bool tableBitsMatch_ = false;  // the waypoints had the table's bits when last checked
  struct LastPoint {
    float position = 0.f;
    PathUnits units = PathUnits::PathUnits;
    uint64_t tableVersion = 0;
    Vector3 local;
    bool valid = false;
  };
  mutable LastPoint lastPoint_;
};

// Places its object on a path at `position` (in `positionUnits`), moving it on by `speed` units
// per second each frame.
class PathFollower : public Component {
 public:
  Ref<SplinePath> path;
  PathUnits positionUnits = PathUnits::PathUnits;
  float position = 0.f;
  float speed = 0.f;

  // Sets the position and moves the object there at once.
  void SetPathPosition(float value);

 protected:
  void Update() override;

 private:
  void Place();

  // Where earlier placements put the object (its local position), by path position: a follower
  // riding a loop comes to the same positions again and again. An entry answers only for the
  // very bits of its position, and all of them only while the path answers the same points
  // (PointsKey), in the same units, and neither the path's object nor this one's parent has
  // moved or been replaced: the sums from the position to the local position are then the same.
  struct Placement {
    uint32_t positionBits = 0;
    uint32_t generation = 0;  // the entry counts while it equals placedGeneration_
    Vector3 local;
  };
  RecentPairs<Placement, 6> placements_;
  uint32_t placedGeneration_ = 1;
  const SplinePath* placedPath_ = nullptr;
  const Transform* placedParent_ = nullptr;
  PathUnits placedUnits_ = PathUnits::PathUnits;
  uint64_t placedPoints_ = 0;
  uint64_t placedPathChain_ = 0;
  uint64_t placedParentChain_ = 0;
};

}  // namespace engine
