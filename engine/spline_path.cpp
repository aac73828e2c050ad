#include "engine/spline_path.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/same_bits.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {

constexpr int kSamplesPerSegment = 16;

uint64_t g_tableVersions = 0;  // every path's tables

Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

Vector3 CatmullRomTangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  return ((p2 - p0) + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * (2.f * t) +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * (3.f * t * t)) *
         0.5f;
}

float Wrap(float v, float length) {
  if (length <= 0.f) return 0.f;
  if (v >= 0.f && v < length) return v;  // what the remainder would give
  float r = std::fmod(v, length);
  if (r < 0.f) r += length;
  return r >= length ? 0.f : r;
}

// The place of the last distance not past `d` (0 when there is none), as the binary search
// finds it. The lengths of a path mostly grow about evenly along it, so the search first looks
// where `d` would be on an even table and a few steps round it. A table is in order unless it
// holds a NaN, and then its last entry is one (every sum after the first NaN is NaN).
size_t LastAtOrBelow(const std::vector<float>& distances, float d) {
  const size_t n = distances.size();
  const float length = distances.back();
  if (d >= 0.f && std::isfinite(length) && length > 0.f) {
    const float share = std::min(d / length, 1.f);
    size_t i = std::min(static_cast<size_t>(share * static_cast<float>(n - 1)), n - 1);
    for (int step = 0; step < 8; ++step) {
      if (i > 0 && distances[i] > d)
        --i;
      else if (i + 1 < n && !(distances[i + 1] > d))
        ++i;
      else
        return i;
    }
  }
  auto it = std::upper_bound(distances.begin(), distances.end(), d);
  return it == distances.begin() ? 0 : static_cast<size_t>(it - distances.begin()) - 1;
}

}  // namespace

int SplinePath::SegmentCount() const {
  const int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0;
  return looped ? n : n - 1;
}

Vector3 SplinePath::Waypoint(int index) const {
  const int n = static_cast<int>(waypoints.size());
  if (looped) {
    // Segments ask for at most one point past either end.
    if (index < 0 && index >= -n) return waypoints[static_cast<size_t>(index + n)];
    if (index >= n && index < 2 * n) return waypoints[static_cast<size_t>(index - n)];
    if (index >= 0 && index < n) return waypoints[static_cast<size_t>(index)];
    return waypoints[static_cast<size_t>(((index % n) + n) % n)];
  }
  if (index < 0) return waypoints[0] * 2.f - waypoints[1];
  if (index > n - 1)
    return waypoints[static_cast<size_t>(n - 1)] * 2.f - waypoints[static_cast<size_t>(n - 2)];
  return waypoints[static_cast<size_t>(index)];
}

Vector3 SplinePath::LocalPointAtPathUnit(float u) const {
  const int segments = SegmentCount();
  u = std::clamp(u, 0.f, static_cast<float>(segments));
  const int seg = std::min(static_cast<int>(std::floor(u)), segments - 1);
  const float t = u - static_cast<float>(seg);
  // Inside the path the four points are waypoints as they stand: read them directly.
  if (seg >= 1 && static_cast<size_t>(seg) + 2 < waypoints.size()) {
    const Vector3* p = waypoints.data() + (seg - 1);
    return CatmullRom(p[0], p[1], p[2], p[3], t);
  }
  return CatmullRom(Waypoint(seg - 1), Waypoint(seg), Waypoint(seg + 1), Waypoint(seg + 2), t);
}

Vector3 SplinePath::LocalTangentAtPathUnit(float u) const {
  const int segments = SegmentCount();
  u = std::clamp(u, 0.f, static_cast<float>(segments));
  const int seg = std::min(static_cast<int>(std::floor(u)), segments - 1);
  const float t = u - static_cast<float>(seg);
  return CatmullRomTangent(Waypoint(seg - 1), Waypoint(seg), Waypoint(seg + 1), Waypoint(seg + 2),
                           t);
}

const SplinePath::Samples& SplinePath::DistanceTable() const {
  // Asked several times a frame: the waypoints are compared bit for bit first (the same bits
  // give the same table), then as numbers, as they always were.
  const bool sameBits = samples_.points.size() == waypoints.size() &&
                        (waypoints.empty() || std::memcmp(samples_.points.data(), waypoints.data(),
                                                          waypoints.size() * sizeof(Vector3)) == 0);
  if (samples_.looped == looped && !samples_.distances.empty()) {
    tableBitsMatch_ = sameBits;
    if (sameBits) return samples_;
    if (samples_.points == waypoints) {
      tableVersion_ = ++g_tableVersions;  // equal numbers of other bits: the point may differ
      return samples_;
    }
  }
  tableVersion_ = ++g_tableVersions;
  tableBitsMatch_ = true;
  samples_.points = waypoints;
  samples_.looped = looped;
  samples_.distances.assign(1, 0.f);
  const int count = SegmentCount() * kSamplesPerSegment;
  Vector3 previous = count > 0 ? LocalPointAtPathUnit(0.f) : Vector3{};
  for (int i = 1; i <= count; ++i) {
    const Vector3 p = LocalPointAtPathUnit(static_cast<float>(i) / kSamplesPerSegment);
    samples_.distances.push_back(samples_.distances.back() + Vector3::Distance(previous, p));
    previous = p;
  }
  return samples_;
}

float SplinePath::PathLength() const { return DistanceTable().distances.back(); }

uint64_t SplinePath::PointsKey() const {
  if (waypoints.size() < 2) return 0;
  DistanceTable();
  return tableBitsMatch_ ? tableVersion_ : 0;
}

float SplinePath::MinUnit(PathUnits) const { return 0.f; }

float SplinePath::MaxUnit(PathUnits units) const {
  switch (units) {
    case PathUnits::PathUnits:
      return static_cast<float>(SegmentCount());
    case PathUnits::Distance:
      return PathLength();
    case PathUnits::Normalized:
      return 1.f;
  }
  return 0.f;
}

float SplinePath::DistanceAtPathUnit(float u) const {
  return DistanceAtPathUnit(DistanceTable(), u);
}

float SplinePath::DistanceAtPathUnit(const Samples& s, float u) const {
  const int segments = SegmentCount();
  if (segments == 0) return 0.f;
  const float last = static_cast<float>(segments);
  if (u < 0.f) return u * s.distances[kSamplesPerSegment];
  if (u > last) {
    const float lastSegment =
        s.distances.back() - s.distances[s.distances.size() - 1 - kSamplesPerSegment];
    return s.distances.back() + (u - last) * lastSegment;
  }
  const float f = u * kSamplesPerSegment;
  const size_t i = std::min(static_cast<size_t>(f), s.distances.size() - 2);
  const float frac = f - static_cast<float>(i);
  return s.distances[i] + (s.distances[i + 1] - s.distances[i]) * frac;
}

float SplinePath::PathUnitAtDistance(float d) const {
  return PathUnitAtDistance(DistanceTable(), d);
}

float SplinePath::PathUnitAtDistance(const Samples& s, float d) const {
  if (s.distances.size() < 2) return 0.f;
  d = std::clamp(d, 0.f, s.distances.back());
  size_t i = LastAtOrBelow(s.distances, d);
  i = std::min(i, s.distances.size() - 2);
  const float span = s.distances[i + 1] - s.distances[i];
  const float frac = span > 0.f ? (d - s.distances[i]) / span : 0.f;
  return (static_cast<float>(i) + frac) / kSamplesPerSegment;
}

float SplinePath::ToPathUnits(float position, PathUnits units) const {
  switch (units) {
    case PathUnits::PathUnits:
      return position;
    case PathUnits::Distance:
      return PathUnitAtDistance(position);
    case PathUnits::Normalized:
      return PathUnitAtDistance(position * PathLength());
  }
  return 0.f;
}

float SplinePath::FromPathUnits(float pathUnits, PathUnits units) const {
  switch (units) {
    case PathUnits::PathUnits:
      return pathUnits;
    case PathUnits::Distance:
      return DistanceAtPathUnit(pathUnits);
    case PathUnits::Normalized: {
      const float length = PathLength();
      return length > 0.f ? DistanceAtPathUnit(pathUnits) / length : 0.f;
    }
  }
  return 0.f;
}

Vector3 SplinePath::LocalPointAtDistance(const Samples& s, float distance) const {
  const float length = s.distances.back();
  if (looped) return LocalPointAtPathUnit(PathUnitAtDistance(s, Wrap(distance, length)));
  const float last = static_cast<float>(SegmentCount());
  if (distance < 0.f)
    return LocalPointAtPathUnit(0.f) + LocalTangentAtPathUnit(0.f).normalized() * distance;
  if (distance > length)
    return LocalPointAtPathUnit(last) +
           LocalTangentAtPathUnit(last).normalized() * (distance - length);
  return LocalPointAtPathUnit(PathUnitAtDistance(s, distance));
}

Vector3 SplinePath::EvaluatePositionAtUnit(float position, PathUnits units) const {
  const Transform* t = transform();
  if (waypoints.empty()) return t->position();
  if (waypoints.size() == 1) return t->TransformPoint(waypoints[0]);
  // One look at the waypoints serves the whole evaluation: nothing here can change them.
  const Samples& s = DistanceTable();
  // Followers place themselves every frame, mostly at the same position.
  if (!lastPoint_.valid || lastPoint_.tableVersion != tableVersion_ || lastPoint_.units != units ||
      !engine::SameBits(lastPoint_.position, position)) {
    float distance = 0.f;
    switch (units) {
      case PathUnits::PathUnits:
        distance = looped
                       ? DistanceAtPathUnit(s, Wrap(position, static_cast<float>(SegmentCount())))
                       : DistanceAtPathUnit(s, position);
        break;
      case PathUnits::Distance:
        distance = position;
        break;
      case PathUnits::Normalized:
        distance = position * s.distances.back();
        break;
    }
    // Kept only when worked out from the very bits the table was made from.
    lastPoint_ = {position, units, tableVersion_, LocalPointAtDistance(s, distance),
                  tableBitsMatch_};
  }
  return t->TransformPoint(lastPoint_.local);
}

Vector3 SplinePath::EvaluateTangentAtUnit(float position, PathUnits units) const {
  if (waypoints.size() < 2) return Vector3{};
  float u = ToPathUnits(position, units);
  if (units == PathUnits::PathUnits && looped) u = Wrap(u, static_cast<float>(SegmentCount()));
  return transform()->TransformDirection(LocalTangentAtPathUnit(u)).normalized();
}

void PathFollower::SetPathPosition(float value) {
  position = value;
  Place();
}

void PathFollower::Update() {
  position += speed * Time::deltaTime();
  Place();
}

void PathFollower::Place() {
  SplinePath* p = path.get();
  if (!p) return;
  Transform* t = transform();
  const Transform* parent = t->parent();
  const Transform* pathObject = p->transform();
  // A path beside its follower shares the chain above them: one walk up it serves both.
  auto chains = [&](uint64_t& pathChain, uint64_t& parentChain) {
    parentChain = parent ? parent->chainChangeStamp() : 0;
    pathChain = pathObject->parent() == parent ? std::max(pathObject->changeStamp(), parentChain)
                                               : pathObject->chainChangeStamp();
  };
  const uint64_t points = p->PointsKey();
  uint64_t pathChain, parentChain;
  chains(pathChain, parentChain);
  if (points == 0) {
    t->SetPosition(p->EvaluatePositionAtUnit(position, positionUnits));
    return;
  }
  if (p != placedPath_ || parent != placedParent_ || positionUnits != placedUnits_ ||
      points != placedPoints_ || pathChain != placedPathChain_ ||
      parentChain != placedParentChain_) {
    if (++placedGeneration_ == 0) {  // forgets every entry; after a wrap, by hand
      placements_.Clear();
      placedGeneration_ = 1;
    }
    placedPath_ = p;
    placedParent_ = parent;
    placedUnits_ = positionUnits;
    placedPoints_ = points;
    placedPathChain_ = pathChain;
    placedParentChain_ = parentChain;
  }
  uint32_t bits;
  std::memcpy(&bits, &position, sizeof bits);
  const uint32_t place = placements_.Place(bits * 0x9E3779B1u);
  if (const Placement* e = placements_.Find(place, [&](const Placement& e) {
        return e.generation == placedGeneration_ && e.positionBits == bits;
      })) {
    t->SetLocalPosition(e->local);
    return;
  }
  t->SetPosition(p->EvaluatePositionAtUnit(position, positionUnits));
  // Kept only when the placement moved neither the path nor the parent (a path riding on its
  // follower moves with it): the next placement then starts from the same chains.
  uint64_t pathChainAfter, parentChainAfter;
  chains(pathChainAfter, parentChainAfter);
  if (pathChainAfter == pathChain && parentChainAfter == parentChain) {
    placements_.Put(place, {bits, placedGeneration_, t->localPosition()});
  }
}

}  // namespace engine
