// Drag input of a clock hand: subscribes its object to the shared touch router, turns the
// object about the view axis to the finger's angle around the object's pivot, and forwards
// touch, move and release with the screen position. Needs a collider on its object; the
// collider and the router subscription follow the component's enabled state.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "core/written_local_turn.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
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
  WrittenTurn turn_;  // of this object

 private:
  // The object's world position, kept while its parents and local position are as they were.
  struct PivotRead {
    bool known = false;
    const engine::Transform* parent = nullptr;
    uint64_t stamp = 0;  // the parent's chain stamp (0 without a parent)
    engine::Vector3 local;
    engine::Vector3 world;
  };
  engine::Vector3 Pivot();
  PivotRead pivot_;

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

 private:
  WrittenTurn ghostTurn_;
};
