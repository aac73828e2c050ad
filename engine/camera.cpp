/*
 * Turns points between world, viewport and screen space, and finds cameras in the current world.
 * Viewport space is the hub: the screen versions scale by the screen size and leave the rest to
 * the viewport versions, which combine the transform's pose with HalfExtents. Both directions use
 * the same extents, so that a projected point can be turned back. The static lookups find nothing
 * while there is no current world.
 */
#include "engine/camera.h"

#include <cmath>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/same_bits.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {
// Depths closer to the camera plane than this are treated as this, so that points on the plane
// give large but finite screen positions.
constexpr float kMinDepth = 1e-6f;
}  // namespace

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

// At 1920 by 1080 the aspect is about 1.78, so an orthographicSize of 5 gives {8.89, 5}.
// Perspective extents still have to be multiplied by the depth.
Vector2 Camera::HalfExtents() const {
  float halfH = orthographic ? orthographicSize : HalfHeightPerDepth();
  return {halfH * aspect(), halfH};
}

float Camera::HalfHeightPerDepth() const {
  // Asked for every point projected; the field of view seldom changes.
  if (!tanMemo_ || !engine::SameBits(fieldOfView, tanFieldOfView_)) {
    tanFieldOfView_ = fieldOfView;
    tanHalfHeight_ = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    tanMemo_ = true;
  }
  return tanHalfHeight_;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
  return {w > 0 ? p.x / w : 0.f, h > 0 ? p.y / h : 0.f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const Transform* t = transform();
  Vector2 he = HalfExtents();
  float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
  Quaternion rot = t->rotation();
  if (orthographic) {
    Vector3 local{nx * he.x, ny * he.y, nearClipPlane};
    return Ray(t->position() + rot * local, rot * Vector3::forward());
  }
  Vector3 dir{nx * he.x, ny * he.y, 1.f};
  // dir reaches one unit forward, so scaling it by nearClipPlane starts the ray on the near plane:
  // 0.3 gives depth 0.3.
  return Ray(t->position() + rot * (dir * nearClipPlane), rot * dir);
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
  return ViewportPointToRay(ScreenToViewportPoint(p));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform* t = transform();
  Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
  Vector2 he = HalfExtents();
  float sx = he.x, sy = he.y;
  if (!orthographic) {
    // The sign is kept, so a point behind the camera divides by a negative depth and comes out
    // mirrored in x and y; the returned z is not clamped and tells such points apart.
    float z = std::fabs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
    sx *= z;
    sy *= z;
  }
  float nx = sx != 0.f ? local.x / sx : 0.f;
  float ny = sy != 0.f ? local.y / sy : 0.f;
  return {(nx + 1.f) * 0.5f, (ny + 1.f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Undoes WorldToViewportPoint. In perspective, with a field of view of 90 and an aspect of 2, (1,
// 0.5, 10) gives nx 1 and ny 0, so local is (20, 0, 10).
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Transform* t = transform();
  Vector2 he = HalfExtents();
  float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
  Vector3 local = orthographic ? Vector3{nx * he.x, ny * he.y, v.z}
                               : Vector3{nx * he.x * v.z, ny * he.y * v.z, v.z};
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (World* w = World::Current())
    w->ForEachListed<Camera>(ListedKind::Camera, [&](Camera* c) {
      if (c->enabled() && !c->IsDestroying()) out.push_back(c);
      return true;
    });
  return out;
}

Camera* Camera::FindWithTag(std::string_view tag) {
  Camera* found = nullptr;
  if (World* w = World::Current())
    w->ForEachListed<Camera>(ListedKind::Camera, [&](Camera* c) {
      if (c->enabled() && !c->IsDestroying() && c->gameObject()->CompareTag(tag)) found = c;
      // Ends the walk at the first match, so a later camera cannot replace it.
      return found == nullptr;
    });
  return found;
}

Camera* Camera::main() { return FindWithTag("MainCamera"); }

}  // namespace engine
