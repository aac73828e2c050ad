// Drag input of a clock hand: subscribes its object to the shared touch router, turns the
// object about the view axis to the finger's angle around the object's pivot, and forwards
// touch, move and release with the screen position. Needs a collider on its object; the
// collider and the router subscription follow the component's enabled state.
#pragma once

#include <functional>
#include <utility>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class TouchInput;

class DragRotate : public engine::Component {
 public:
  using Callback = std::function<void(engine::Vector2 screenPos)>;

  float smoothness = 1.f;  // editor data, kept for the editor

  // Write-only receivers of the forwarded gestures.
  void TouchCallback(Callback callback) { touchCallback = std::move(callback); }
  void MoveCallback(Callback callback) { moveCallback = std::move(callback); }
  void ReleaseCallback(Callback callback) { releaseCallback = std::move(callback); }

  virtual void UpdateRotation(engine::Vector2 screenPos);

  // Receivers of the router.
  void OnTouch(engine::Vector2 screenPos);
  void OnMove(engine::Vector2 screenPos);
  void OnRelease(engine::Vector2 screenPos);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The finger's angle around the pivot, in [-180, 180] (negative on the nine o'clock side).
  float TargetAngle(engine::Vector2 screenPos);

  engine::Ref<TouchInput> touchInput;
  engine::Ref<engine::Camera> camera;
  float oldAngle = 0.f;

 private:
  Callback touchCallback;
  Callback moveCallback;
  Callback releaseCallback;
};

// A drag whose turning speed is capped by the remaining angular distance.
class DragRotateWithMaxSpeed : public DragRotate {
 public:
  // Degrees per second as a function of the remaining distance in degrees (0 to 180).
  std::function<float(float)> maxSpeedByDistance;
  engine::Ref<engine::GameObject> ghostHand;  // turned straight to the finger's angle

  void UpdateRotation(engine::Vector2 screenPos) override;
};
