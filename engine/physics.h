// Colliders and ray casts. Colliders are shapes on scene objects (posed by their transform);
// a rigid body on the object or a parent carries them. A ray cast tests the enabled colliders on
// active objects whose layer is in the mask, up to a maximum distance. A ray that starts inside
// a shape does not hit that shape. No simulation runs here.
//
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(camera->ScreenPointToRay(pos), hit)) use(hit.transform);
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length (normalised on construction)
  Ray() : direction(0, 0, 1) {}
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Carries the colliders on its object and below it. Forces and motion are not modelled yet.
class Rigidbody : public Component {
 public:
  Rigidbody() { ++live_; }
  ~Rigidbody() override { --live_; }
  // How many bodies exist, in any world: with none, no collider has one to look for.
  static size_t Live() { return live_; }

 private:
  static inline size_t live_ = 0;
};

class Collider;

// One hit. The pointers are for use in the frame of the cast; keep a Ref to hold on longer.
struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  // The body's transform when the collider is attached to one, otherwise the collider's own.
  Transform* transform = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
};

class Collider : public Component {
 public:
  Collider() { ListAs(ListedKind::Collider); }
  // The rigid body on this object or the nearest parent, or none.
  Rigidbody* attachedRigidbody() const;
  // The entry distance of `ray` into this shape, when it lies within [0, maxDistance].
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const = 0;
};

template <>
struct ComponentKindOf<Collider> : KindIs<ComponentKind::Collider> {};

// A sphere of `radius` around `center` (local space), scaled by the largest axis of the object.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
};

// A box of `size` around `center` in local space; it turns and scales with the object.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
};

// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z): `height` end to end including
// the rounded caps. The radius scales with the larger of the two other axes.
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const override;
};

// Only colliders carry the collider bit; each shape is still told apart by a cast.
template <>
struct ComponentKindOf<SphereCollider> : KindWithin<ComponentKind::Collider> {};
template <>
struct ComponentKindOf<BoxCollider> : KindWithin<ComponentKind::Collider> {};
template <>
struct ComponentKindOf<CapsuleCollider> : KindWithin<ComponentKind::Collider> {};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int AllLayers = ~0;
  // Every layer but "Ignore Raycast".
  static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest hit; false (and `hit` untouched) when nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  // Every hit, nearest first (one per collider).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);
};

// The mask with only `layer` set (layer numbers are taken modulo 32).
inline int LayerBit(int layer) {
  return static_cast<int>(1u << (static_cast<unsigned>(layer) % 32u));
}

}  // namespace engine
