// Cameras: a pose (the object's transform, looking along its forward axis) and a projection
// (perspective by vertical field of view, or orthographic by half height) onto the whole screen.
// Screen points are pixels from the bottom-left corner; viewport points run 0..1 across the
// screen. The z of a screen or viewport point is the depth along the camera's forward axis.
#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/physics.h"

namespace engine {

class Camera : public Component {
 public:
  Camera() { ListAs(ListedKind::Camera); }
  float fieldOfView = 60.f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;  // width / height of the screen

  // The ray from the near plane through a screen point (its z is ignored).
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  // The screen / viewport point of a world point; z is its depth in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
  // The world point shown at (x, y), `z` world units in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

  // The first enabled camera on an active object tagged "MainCamera", or none.
  static Camera* main();
  // Every enabled camera on an active object, in hierarchy order.
  static std::vector<Camera*> allCameras();
  // The first enabled camera whose object carries `tag`, or none.
  static Camera* FindWithTag(std::string_view tag);

 private:
  // Half extents of the view at depth 1 (perspective) or absolute (orthographic).
  Vector2 HalfExtents() const;
  // tan(fieldOfView / 2), remembered for the field of view it was worked out for.
  float HalfHeightPerDepth() const;
  mutable float tanFieldOfView_ = 0.f;
  mutable float tanHalfHeight_ = 0.f;
  mutable bool tanMemo_ = false;
};

template <>
struct ComponentKindOf<Camera> : KindIs<ComponentKind::Camera> {};

}  // namespace engine
