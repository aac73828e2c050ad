/*
 * Plans walks over convex polygons and moves agents along them. Each position query gathers the
 * surfaces' polygons afresh in world space; CalculatePath then links those that share an edge,
 * searches from the start polygon with Dijkstra's algorithm and lets Funnel pull the corridor of
 * portals into corners. SetDestination keeps the last plan and reuses it while position, target,
 * mask and MeshVersion match, and Update walks off a copy of its corners. Surfaces share a version
 * counter, raised by their lifecycle events and by MeshVersion's polling. An agent must be put on
 * the mesh by OnEnable or Warp before SetDestination plans anything.
 */
#include "engine/navigation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <queue>
#include <utility>

#include "engine/gameobject.h"
#include "engine/same_bits.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr float kSharedVertex = 1e-3f;
// How far outside an edge, in world units, a point may lie and still count as inside, so that
// rounding does not lose points on a shared edge.
constexpr float kInsideSlack = 1e-4f;

// --- Area names: every world starts with the built-in three.

std::array<std::string, 32> DefaultAreaNames() {
  std::array<std::string, 32> names;
  names[0] = "Walkable";
  names[1] = "Not Walkable";
  names[2] = "Jump";
  return names;
}

std::array<std::string, 32>& AreaNames() {
  static std::array<std::string, 32> names = DefaultAreaNames();
  // The static initialiser runs once, so a single hook is registered however often the names are
  // asked for. The hook assigns into the same array, which keeps references handed out earlier
  // valid.
  static const bool reset = (World::AddResetHook([] { names = DefaultAreaNames(); }), true);
  (void)reset;
  return names;
}

bool InMask(int area, int mask) {
  if (area < 0 || area > 31) return false;
  // Mask 5 (binary 101) admits areas 0 and 2; mask -1 becomes a word with every bit set and admits
  // all 32.
  return (static_cast<unsigned>(mask) & (1u << static_cast<unsigned>(area))) != 0;
}

// --- Polygons in world space, wound anticlockwise seen from above (x right, z up the page).

struct Poly {
  std::vector<Vector3> v;
  int area = 0;
  Vector3 normal;
  Vector3 centre;
};

// Twice the signed area of triangle a, b, p seen from above, positive when p is left of the line
// from a to b. With a (0, 0), b (2, 0) and p (1, 1) in x and z it is 2.
float Cross2(Vector3 a, Vector3 b, Vector3 p) {
  return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

bool Near(Vector3 a, Vector3 b) { return Vector3::Distance(a, b) <= kSharedVertex; }

void AddPolygons(const NavMeshSurface* surface, int mask, std::vector<Poly>& out) {
  const Transform* t = surface->transform();
  for (const NavMeshPolygon& p : surface->polygons) {
    if (p.vertices.size() < 3 || !InMask(p.area, mask)) continue;
    Poly poly;
    poly.area = p.area;
    for (const Vector3& local : p.vertices) poly.v.push_back(t->TransformPoint(local));
    float area2 = 0.f;
    Vector3 n;
    for (size_t i = 0; i < poly.v.size(); ++i) {
      const Vector3& a = poly.v[i];
      const Vector3& b = poly.v[(i + 1) % poly.v.size()];
      area2 += a.x * b.z - b.x * a.z;
      // Newell's method: a normal summed over all edges. Its y part comes to minus area2, so the
      // check below also drops polygons with almost no footprint and keeps GroundY from dividing
      // by zero.
      n += Vector3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
      poly.centre += a;
    }
    poly.centre = poly.centre / static_cast<float>(poly.v.size());
    if (std::fabs(n.y) < 1e-6f) continue;  // vertical: no ground
    // InsideXZ and the portal sides in Links rely on this one winding. The normal may keep its
    // sign, because GroundY uses only ratios of its parts.
    if (area2 < 0.f) std::reverse(poly.v.begin(), poly.v.end());
    poly.normal = n;
    out.push_back(std::move(poly));
  }
}

// The surfaces in the order a walk of the world finds them, read from the world's kept list.
std::vector<Poly> CollectPolygons(int mask) {
  std::vector<Poly> out;
  World::Get().ForEachListed<NavMeshSurface>(ListedKind::NavMeshSurface,
                                             [&](const NavMeshSurface* surface) {
                                               if (surface->isActiveAndEnabled())
                                                 AddPolygons(surface, mask, out);
                                               return true;
                                             });
  return out;
}

// Solves the plane through the centre for its height at x, z. With normal (-1, 1, 0) and the
// centre at the origin, x = 2 gives y = 2.
float GroundY(const Poly& p, float x, float z) {
  return p.centre.y - (p.normal.x * (x - p.centre.x) + p.normal.z * (z - p.centre.z)) / p.normal.y;
}

bool InsideXZ(const Poly& p, Vector3 q) {
  for (size_t i = 0; i < p.v.size(); ++i) {
    const Vector3& a = p.v[i];
    const Vector3& b = p.v[(i + 1) % p.v.size()];
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    // Cross2 over the edge length is the distance from the edge's line, negative on the outer
    // side. A point must pass for every edge, which describes the inside only of a convex polygon;
    // zero-length edges have no side and are skipped.
    if (length > 0.f && Cross2(a, b, q) / length < -kInsideSlack) return false;
  }
  return true;
}

// The point of the polygon's ground nearest `q` seen from above, lifted onto the ground.
Vector3 ClosestOnPolygon(const Poly& p, Vector3 q) {
  float x = q.x;
  float z = q.z;
  // A point above or below the polygon keeps its x and z. For others each edge offers its nearest
  // point, with the clamp stopping at the edge's ends, and the closest offer wins.
  if (!InsideXZ(p, q)) {
    float best = NavMesh::Infinity;
    for (size_t i = 0; i < p.v.size(); ++i) {
      const Vector3& a = p.v[i];
      const Vector3& b = p.v[(i + 1) % p.v.size()];
      const float dx = b.x - a.x;
      const float dz = b.z - a.z;
      const float len2 = dx * dx + dz * dz;
      float s = len2 > 0.f ? ((q.x - a.x) * dx + (q.z - a.z) * dz) / len2 : 0.f;
      s = Mathf::Clamp01(s);
      const float cx = a.x + dx * s;
      const float cz = a.z + dz * s;
      const float d = (cx - q.x) * (cx - q.x) + (cz - q.z) * (cz - q.z);
      if (d < best) {
        best = d;
        x = cx;
        z = cz;
      }
    }
  }
  return {x, GroundY(p, x, z), z};
}

// The polygon `q` stands on (nearest ground in height), or -1.
int PolygonUnder(const std::vector<Poly>& polys, Vector3 q, Vector3* ground) {
  int found = -1;
  float best = NavMesh::Infinity;
  for (size_t i = 0; i < polys.size(); ++i) {
    if (!InsideXZ(polys[i], q)) continue;
    const float gy = GroundY(polys[i], q.x, q.z);
    const float dy = std::fabs(gy - q.y);
    // Separates stacked floors: with ground at 0 and 0.8, a point at 0.45 is 0.45 and 0.35 away,
    // so the upper floor wins. On a tie the earlier polygon stays, and without a match ground is
    // left untouched.
    if (dy <= NavMesh::OnMeshHeight && dy < best) {
      best = dy;
      found = static_cast<int>(i);
      if (ground) *ground = {q.x, gy, q.z};
    }
  }
  return found;
}

struct Link {
  int to;
  Vector3 left;  // portal ends as seen walking from this polygon into the next
  Vector3 right;
};

// Tests every edge against every edge of the other polygons, so a shared edge is found from both
// sides and gives each polygon its own link. Only whole edges match: two short edges lying along a
// long one do not connect.
std::vector<std::vector<Link>> Links(const std::vector<Poly>& polys) {
  std::vector<std::vector<Link>> links(polys.size());
  for (size_t i = 0; i < polys.size(); ++i) {
    const std::vector<Vector3>& v = polys[i].v;
    for (size_t k = 0; k < v.size(); ++k) {
      const Vector3& a = v[k];
      const Vector3& b = v[(k + 1) % v.size()];
      for (size_t j = 0; j < polys.size(); ++j) {
        if (j == i) continue;
        const std::vector<Vector3>& w = polys[j].v;
        for (size_t m = 0; m < w.size(); ++m) {
          const Vector3& c = w[m];
          const Vector3& d = w[(m + 1) % w.size()];
          if ((Near(a, d) && Near(b, c)) || (Near(a, c) && Near(b, d))) {
            // Leaving an anticlockwise polygon through edge a-b, b is on the left.
            links[i].push_back({static_cast<int>(j), b, a});
          }
        }
      }
    }
  }
  return links;
}

// The shortest string through the portals (the "simple stupid funnel").
std::vector<Vector3> Funnel(const std::vector<std::pair<Vector3, Vector3>>& portals) {
  // left and right bound the wedge of straight lines from apex through the portals so far. Each
  // portal may only narrow it; when one side would cross the other, the crossed end becomes a
  // corner and the next apex.
  std::vector<Vector3> out;
  if (portals.empty()) return out;
  Vector3 apex = portals[0].first;
  Vector3 left = portals[0].first;
  Vector3 right = portals[0].second;
  size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
  out.push_back(apex);
  for (size_t i = 1; i < portals.size(); ++i) {
    const Vector3& l = portals[i].first;
    const Vector3& r = portals[i].second;
    // Tighten the right side.
    if (Cross2(apex, right, r) >= 0.f) {
      // Near holds after a restart, when both sides have collapsed onto the apex: there is no
      // wedge to cross yet, so the new end is taken as it is.
      if (Near(apex, right) || Cross2(apex, left, r) < 0.f) {
        right = r;
        rightIndex = i;
      } else {
        // The right side crossed the left: the left end is a corner.
        apex = left;
        apexIndex = leftIndex;
        if (!Near(out.back(), apex)) out.push_back(apex);
        left = right = apex;
        leftIndex = rightIndex = apexIndex;
        // The loop's increment moves on to the portal after the corner. If the corner came from
        // portal 2 while i was 5, portals 3 to 5 are measured again from the new apex.
        i = apexIndex;
        continue;
      }
    }
    // Tighten the left side.
    if (Cross2(apex, left, l) <= 0.f) {
      if (Near(apex, left) || Cross2(apex, right, l) > 0.f) {
        left = l;
        leftIndex = i;
      } else {
        apex = right;
        apexIndex = rightIndex;
        if (!Near(out.back(), apex)) out.push_back(apex);
        left = right = apex;
        leftIndex = rightIndex = apexIndex;
        i = apexIndex;
        continue;
      }
    }
  }
  const Vector3& end = portals.back().first;
  // The size test protects the start from being overwritten when the end lies on it, so the result
  // has at least two points. SetDestination depends on that when it drops the first.
  if (out.size() < 2 || !Near(out.back(), end))
    out.push_back(end);
  else
    out.back() = end;
  return out;
}

// --- What the mesh is made of

uint64_t g_meshVersion = 0;

// Every surface in existence, whether it counts or not.
std::vector<const NavMeshSurface*>& AllSurfaces() {
  // Kept in order of construction, not of the world walk, so it serves for change checks and not
  // for planning. The constructor adds and the destructor removes, which keeps the raw pointers
  // valid.
  static std::vector<const NavMeshSurface*> surfaces;
  return surfaces;
}

bool SamePolygons(const std::vector<NavMeshPolygon>& a, const std::vector<NavMeshPolygon>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].area != b[i].area || a[i].vertices.size() != b[i].vertices.size()) return false;
    // Bit for bit: a vertex at -0 turns out other bits than one at 0.
    if (!a[i].vertices.empty() && std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                                              a[i].vertices.size() * sizeof(Vector3)) != 0)
      return false;
  }
  return true;
}

void PlaceInHierarchy(const Transform* t, std::vector<int>& place) {
  place.clear();
  for (; t; t = t->parent()) place.push_back(t->GetSiblingIndex());
}

}  // namespace

NavMeshSurface::NavMeshSurface() {
  ListAs(ListedKind::NavMeshSurface);
  AllSurfaces().push_back(this);
  ++g_meshVersion;
}

NavMeshSurface::~NavMeshSurface() {
  auto& all = AllSurfaces();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  ++g_meshVersion;
}

// Switching on or off is a change even before the next look: a path planned meanwhile must not
// be taken for one planned before.
void NavMeshSurface::OnEnable() { ++g_meshVersion; }
void NavMeshSurface::OnDisable() { ++g_meshVersion; }
void NavMeshSurface::OnDestroy() { ++g_meshVersion; }

// Compares the surface with its snapshot in seen_ and updates the snapshot on the way, so a change
// is reported by one call and not by the next.
bool NavMeshSurface::ChangedSinceSeen(bool ordered) const {
  const bool counted = Counts();
  bool changed = !seen_.valid || counted != seen_.counted;
  // A surface that does not count changes nothing until it counts again, which is a change.
  if (counted) {
    const Transform* t = transform();
    const uint64_t pose = t->chainChangeStamp();
    if (pose != seen_.pose) {
      seen_.pose = pose;
      changed = true;
    }
    if (!SamePolygons(polygons, seen_.polygons)) {
      seen_.polygons = polygons;
      changed = true;
    }
    if (ordered) {
      // Looked at only with another surface to order it against.
      const void* scene = gameObject()->scene();
      PlaceInHierarchy(t, seen_.scratch);
      if (scene != seen_.scene || seen_.scratch != seen_.place) {
        seen_.scene = scene;
        // Swapping leaves the old list in scratch, whose storage the next look can fill again.
        seen_.place.swap(seen_.scratch);
        changed = true;
      }
    } else if (!seen_.place.empty()) {
      seen_.place.clear();  // looked at afresh once order matters again
      changed = true;
    }
  }
  seen_.valid = true;
  seen_.counted = counted;
  return changed;
}

// --- NavMesh

int NavMesh::GetAreaFromName(std::string_view name) {
  const auto& names = AreaNames();
  // Unnamed slots are skipped so that an empty name finds nothing; of duplicate names the lowest
  // index wins.
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
  return -1;
}

void NavMesh::SetAreaName(int index, std::string name) {
  if (index < 0 || index > 31) return;
  AreaNames()[static_cast<size_t>(index)] = std::move(name);
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  for (const Poly& p : CollectPolygons(areaMask)) {
    const Vector3 c = ClosestOnPolygon(p, source);
    const float d = Vector3::Distance(c, source);
    // The limit and the ranking use the distance in all three dimensions, height included.
    // hit.distance starts at infinity, so the first polygon within range is taken.
    if (d <= maxDistance && d < hit.distance) {
      hit.position = c;
      hit.distance = d;
      hit.mask = 1 << p.area;
      hit.hit = true;
    }
  }
  return hit.hit;
}

uint64_t NavMesh::MeshVersion() {
  const std::vector<const NavMeshSurface*>& all = AllSurfaces();
  int counted = 0;
  for (const NavMeshSurface* surface : all) counted += surface->Counts() ? 1 : 0;
  bool changed = false;
  // The non-short-circuiting |= makes every surface refresh its snapshot. Stopping at the first
  // change would leave the others to report theirs on later calls and raise the version again for
  // the same edit.
  for (const NavMeshSurface* surface : all) changed |= surface->ChangedSinceSeen(counted > 1);
  if (changed) ++g_meshVersion;
  return g_meshVersion;
}

bool NavMesh::IsOnMesh(Vector3 point, int areaMask, Vector3* ground) {
  return PolygonUnder(CollectPolygons(areaMask), point, ground) >= 0;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
  path = NavMeshPath{};
  const std::vector<Poly> polys = CollectPolygons(areaMask);
  Vector3 start;
  const int startPoly = PolygonUnder(polys, from, &start);
  if (startPoly < 0) return false;
  const std::vector<std::vector<Link>> links = Links(polys);

  // Shortest walk between portal midpoints from the start polygon to every polygon it reaches.
  const size_t n = polys.size();
  // Infinity marks a polygon not reached, which the choice of the end below relies on. Costs run
  // from midpoint to midpoint and only pick the corridor; Funnel then shortens the walk inside it.
  std::vector<float> cost(n, Infinity);
  std::vector<Vector3> entry(n);
  std::vector<int> previous(n, -1);
  std::vector<const Link*> via(n, nullptr);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  cost[static_cast<size_t>(startPoly)] = 0.f;
  entry[static_cast<size_t>(startPoly)] = start;
  open.push({0.f, startPoly});
  while (!open.empty()) {
    auto [c, i] = open.top();
    open.pop();
    // An improved polygon is pushed again rather than updated in the queue, so its older, dearer
    // entries surface later and are dropped here.
    if (c > cost[static_cast<size_t>(i)]) continue;
    for (const Link& link : links[static_cast<size_t>(i)]) {
      const Vector3 mid = (link.left + link.right) * 0.5f;
      const float next = c + Vector3::Distance(entry[static_cast<size_t>(i)], mid);
      if (next < cost[static_cast<size_t>(link.to)]) {
        cost[static_cast<size_t>(link.to)] = next;
        entry[static_cast<size_t>(link.to)] = mid;
        previous[static_cast<size_t>(link.to)] = i;
        // Points into links, which therefore has to stay unchanged until the portals are built.
        via[static_cast<size_t>(link.to)] = &link;
        open.push({next, link.to});
      }
    }
  }

  // The end: the target on a reachable polygon, else the reachable point nearest it.
  Vector3 end;
  int endPoly = -1;
  {
    Vector3 ground;
    float bestDy = Infinity;
    for (size_t i = 0; i < n; ++i) {
      if (cost[i] == Infinity || !InsideXZ(polys[i], to)) continue;
      const float gy = GroundY(polys[i], to.x, to.z);
      const float dy = std::fabs(gy - to.y);
      if (dy <= OnMeshHeight && dy < bestDy) {
        bestDy = dy;
        endPoly = static_cast<int>(i);
        ground = {to.x, gy, to.z};
      }
    }
    if (endPoly >= 0) {
      end = ground;
      path.status = NavMeshPathStatus::PathComplete;
    } else {
      float best = Infinity;
      for (size_t i = 0; i < n; ++i) {
        if (cost[i] == Infinity) continue;
        const Vector3 c = ClosestOnPolygon(polys[i], to);
        const float d = Vector3::Distance(c, to);
        if (d < best) {
          best = d;
          end = c;
          endPoly = static_cast<int>(i);
        }
      }
      path.status = NavMeshPathStatus::PathPartial;
    }
  }

  // The corridor of portals, start to end, pulled tight.
  std::vector<const Link*> steps;
  // No step can cost less than the start's 0, so the start never gets a predecessor and the walk
  // back stops there. An end on the start polygon gives no steps.
  for (int i = endPoly; i != startPoly; i = previous[static_cast<size_t>(i)])
    steps.push_back(via[static_cast<size_t>(i)]);
  std::reverse(steps.begin(), steps.end());
  std::vector<std::pair<Vector3, Vector3>> portals;
  // Portals of zero width at both ends pin the funnel to the exact start and end points.
  portals.push_back({start, start});
  for (const Link* link : steps) portals.push_back({link->left, link->right});
  portals.push_back({end, end});
  path.corners = Funnel(portals);
  if (path.corners.size() == 1) path.corners.push_back(end);
  return true;
}

// --- NavMeshAgent

bool NavMeshAgent::isOnNavMesh() const { return onMesh_ && isActiveAndEnabled(); }

void NavMeshAgent::OnEnable() {
  Vector3 ground;
  onMesh_ = NavMesh::IsOnMesh(transform()->position(), areaMask, &ground);
  if (onMesh_) transform()->SetPosition(ground);
  ResetPath();
}

void NavMeshAgent::OnDisable() {
  onMesh_ = false;
  ResetPath();
}

void NavMeshAgent::ResetPath() {
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  velocity_ = {};
  currentSpeed_ = 0.f;
}

bool NavMeshAgent::Warp(Vector3 position) {
  ResetPath();
  transform()->SetPosition(position);
  // A disabled agent is moved but not tested against the mesh; OnEnable does that later.
  if (!isActiveAndEnabled()) return false;
  Vector3 ground;
  onMesh_ = NavMesh::IsOnMesh(position, areaMask, &ground);
  if (onMesh_) transform()->SetPosition(ground);
  return onMesh_;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  destination_ = target;
  if (!isOnNavMesh()) return false;
  const Vector3 from = transform()->position();
  // Asked for on every request, because this polling is what notices moved surfaces and edited
  // polygons.
  const uint64_t mesh = NavMesh::MeshVersion();
  // The same request from the same spot over the same mesh plans the same path.
  if (!plan_.valid || !SameBits(from, plan_.from) || !SameBits(target, plan_.to) ||
      areaMask != plan_.areaMask || mesh != plan_.meshVersion) {
    NavMeshPath path;
    plan_.found = NavMesh::CalculatePath(from, target, areaMask, path);
    plan_.status = plan_.found ? path.status : NavMeshPathStatus::PathInvalid;
    plan_.corners.clear();
    // The first corner is where the agent already stands. A failed plan is stored too, with no
    // corners, so repeating it costs no search.
    if (plan_.found) plan_.corners.assign(path.corners.begin() + 1, path.corners.end());
    plan_.from = from;
    plan_.to = target;
    plan_.areaMask = areaMask;
    plan_.meshVersion = mesh;
    plan_.valid = true;
  }
  // A copy, since Update erases corners as they are reached while the stored plan must stay whole
  // for reuse.
  corners_.assign(plan_.corners.begin(), plan_.corners.end());
  status_ = plan_.status;
  return plan_.found;
}

Vector3 NavMeshAgent::pathEndPosition() const {
  return corners_.empty() ? transform()->position() : corners_.back();
}

float NavMeshAgent::remainingDistance() const {
  float total = 0.f;
  Vector3 at = transform()->position();
  for (const Vector3& c : corners_) {
    total += Vector3::Distance(at, c);
    at = c;
  }
  return total;
}

// Follows the stored corners without asking the mesh again, so a change of mesh affects the walk
// only from the next SetDestination.
void NavMeshAgent::Update() {
  velocity_ = {};
  if (!onMesh_ || corners_.empty() || isStopped) {
    currentSpeed_ = 0.f;
    return;
  }
  const float dt = Time::deltaTime();
  // Also guards the division by dt below; the speed reached so far is kept.
  if (dt <= 0.f) return;
  // At acceleration 8 and dt 0.1 the speed grows by 0.8 a frame and reaches 3.5 in the fifth.
  currentSpeed_ =
      acceleration > 0.f ? Mathf::MoveTowards(currentSpeed_, speed, acceleration * dt) : speed;
  float budget = currentSpeed_ * dt;
  Transform* t = transform();
  const Vector3 start = t->position();
  Vector3 at = start;
  while (budget > 0.f && !corners_.empty()) {
    const Vector3 d = corners_.front() - at;
    const float length = d.magnitude();
    // One frame may pass several corners: with a budget of 1, a corner 0.4 away leaves 0.6, which
    // covers a fifth of a following segment of length 3. Corners at zero distance are consumed
    // here, so the division below has a positive length.
    if (length <= budget) {
      at = corners_.front();
      budget -= length;
      corners_.erase(corners_.begin());
    } else {
      at += d * (budget / length);
      budget = 0.f;
    }
  }
  t->SetPosition(at);
  const Vector3 moved = at - start;
  // Taken from the straight displacement, so it falls below currentSpeed_ in a frame that rounds a
  // corner.
  velocity_ = moved / dt;
  if (corners_.empty()) currentSpeed_ = 0.f;
  const Vector3 flat{moved.x, 0.f, moved.z};
  // Tiny or purely vertical moves give no heading to look along, so the rotation stays.
  if (updateRotation && flat.sqrMagnitude() > 1e-12f)
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat),
                                             angularSpeed * dt));
}

}  // namespace engine
