#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/gameobject.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// Entry distance of a ray into a sphere; none when the origin is inside or the sphere is missed
// or behind.
std::optional<float> EnterSphere(const Ray& ray, Vector3 c, float r) {
  Vector3 oc = ray.origin - c;
  float cc = Vector3::Dot(oc, oc) - r * r;
  if (cc <= 0.f) return std::nullopt;
  float b = Vector3::Dot(oc, ray.direction);
  float disc = b * b - cc;
  if (disc < 0.f) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0.f) return std::nullopt;
  return t;
}

bool InRange(float t, float maxDistance) { return t >= 0.f && t <= maxDistance; }

RaycastHit MakeHit(const Collider& c, const Ray& ray, float t, Vector3 normal) {
  RaycastHit h;
  h.collider = const_cast<Collider*>(&c);
  h.rigidbody = c.attachedRigidbody();
  h.transform = h.rigidbody ? h.rigidbody->transform() : c.transform();
  h.distance = t;
  h.point = ray.GetPoint(t);
  h.normal = normal;
  return h;
}

}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  // Most scenes have no body at all, and every hit asks: the walk up the parents would find none.
  return Rigidbody::Live() > 0 ? GetComponentInParent<Rigidbody>() : nullptr;
}

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Transform* t = transform();
  Vector3 s = t->lossyScale();
  float r = std::fabs(radius) * std::max(MaxAbs(s.x, s.y), std::fabs(s.z));
  Vector3 c = t->TransformPoint(center);
  auto d = EnterSphere(ray, c, r);
  if (!d || !InRange(*d, maxDistance)) return std::nullopt;
  return MakeHit(*this, ray, *d, (ray.GetPoint(*d) - c).normalized());
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Transform* tr = transform();
  // In local space the box is axis aligned; the ray parameter stays the world distance because
  // the mapping is affine.
  Vector3 lo = tr->InverseTransformPoint(ray.origin) - center;
  Vector3 ld = tr->InverseTransformPoint(ray.origin + ray.direction) - center - lo;
  const float o[3] = {lo.x, lo.y, lo.z};
  const float d[3] = {ld.x, ld.y, ld.z};
  const float h[3] = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  bool inside = true;
  for (int i = 0; i < 3; ++i)
    if (o[i] < -h[i] || o[i] > h[i]) inside = false;
  if (inside) return std::nullopt;

  float tNear = -Physics::Infinity, tFar = Physics::Infinity;
  int axis = -1;
  float sign = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return std::nullopt;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    float s = -1.f;  // entering through the lower face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.f;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      sign = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return std::nullopt;
  }
  if (axis < 0 || !InRange(tNear, maxDistance)) return std::nullopt;
  Vector3 n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  return MakeHit(*this, ray, tNear, (tr->rotation() * n).normalized());
}

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& ray, float maxDistance) const {
  const Transform* tr = transform();
  Vector3 s = tr->lossyScale();
  int dir = std::clamp(direction, 0, 2);
  Vector3 axisLocal;
  float axisScale, radiusScale;
  if (dir == 0) {
    axisLocal = Vector3::right();
    axisScale = std::fabs(s.x);
    radiusScale = MaxAbs(s.y, s.z);
  } else if (dir == 1) {
    axisLocal = Vector3::up();
    axisScale = std::fabs(s.y);
    radiusScale = MaxAbs(s.x, s.z);
  } else {
    axisLocal = Vector3::forward();
    axisScale = std::fabs(s.z);
    radiusScale = MaxAbs(s.x, s.y);
  }
  float r = std::fabs(radius) * radiusScale;
  float half = std::max(std::fabs(height) * axisScale * 0.5f - r, 0.f);
  Vector3 c = tr->TransformPoint(center);
  Vector3 axis = (tr->rotation() * axisLocal).normalized();
  Vector3 a = c - axis * half, b = c + axis * half;

  // Starting inside: no hit.
  Vector3 ao = ray.origin - a;
  float along = std::clamp(Vector3::Dot(ao, axis), 0.f, 2.f * half);
  if ((ray.origin - (a + axis * along)).sqrMagnitude() <= r * r) return std::nullopt;

  // The capsule is the union of two end spheres and the side of the cylinder between them; the
  // entry into the union is the nearest entry into a part.
  std::optional<float> best;
  Vector3 bestNormal;
  auto consider = [&](std::optional<float> t, Vector3 normalBase, bool sideways) {
    if (!t || (best && *t >= *best)) return;
    Vector3 p = ray.GetPoint(*t);
    if (sideways) normalBase = a + axis * Vector3::Dot(p - a, axis);
    best = t;
    bestNormal = (p - normalBase).normalized();
  };
  consider(EnterSphere(ray, a, r), a, false);
  consider(EnterSphere(ray, b, r), b, false);
  if (half > 0.f) {
    // |(o + t d - a) x axis|^2 = r^2, axis unit length.
    Vector3 dPerp = ray.direction - axis * Vector3::Dot(ray.direction, axis);
    Vector3 oPerp = ao - axis * Vector3::Dot(ao, axis);
    float qa = Vector3::Dot(dPerp, dPerp);
    float qb = Vector3::Dot(dPerp, oPerp);
    float qc = Vector3::Dot(oPerp, oPerp) - r * r;
    float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0.f) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float y = Vector3::Dot(ray.GetPoint(t) - a, axis);
      if (t >= 0.f && y >= 0.f && y <= 2.f * half) consider(t, a, true);
    }
  }
  if (!best || !InRange(*best, maxDistance)) return std::nullopt;
  return MakeHit(*this, ray, *best, bestNormal);
}

namespace {
// Visits the hits of the enabled colliders in the mask, in hierarchy order.
template <class F>
void ForEachHit(const Ray& ray, float maxDistance, int layerMask, F&& onHit) {
  World* world = World::Current();
  if (!world || !(maxDistance >= 0.f)) return;
  world->ForEachListed<Collider>(ListedKind::Collider, [&](Collider* c) {
    if (!c->enabled() || c->IsDestroying()) return true;
    if ((LayerBit(c->gameObject()->layer()) & layerMask) == 0) return true;
    if (auto h = c->Raycast(ray, maxDistance)) onHit(*h);
    return true;
  });
}
}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) { hits.push_back(h); });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance;
  });
  return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  // The nearest; of equally near ones the first in the hierarchy, as RaycastAll orders them.
  bool any = false;
  ForEachHit(ray, maxDistance, layerMask, [&](const RaycastHit& h) {
    if (!any || h.distance < hit.distance) hit = h;
    any = true;
  });
  return any;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

}  // namespace engine
