#include "activities/drag_rotate.h"

#include <cmath>

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "core/touch_input.h"
#include "core/vector_extensions.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/physics.h"
#include "engine/same_bits.h"
#include "engine/time.h"
#include "engine/transform.h"

void DragRotate::Awake() {
  touchInput = ComponentProvider::TouchInput;
  camera = engine::Ref<engine::Camera>(ComponentProvider::Camera());
  // The router reads this only when it starts.
  if (TouchInput* router = touchInput.get()) router->swipeDistance = 1;
  // Switched off before it was ever enabled (the clock does so on creation): the collider
  // follows that state too.
  if (!enabled())
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

void DragRotate::OnEnable() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
  // A router made after this hand is still found.
  if (!touchInput) touchInput = ComponentProvider::TouchInput;
  TouchInput* router = touchInput.get();
  if (!router) return;
  router->AddInputCallbacks(
      gameObject(), [this](engine::Vector2 p) { OnRelease(p); },
      [this](engine::Vector2 p) { OnTouch(p); }, [this](engine::Vector2 p) { OnMove(p); },
      [this](engine::Vector2 p) { OnRelease(p); });
}

void DragRotate::OnDisable() {
  if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
  if (TouchInput* router = touchInput.get()) router->RemovInputCallbacks(gameObject());
}

void DragRotate::OnTouch(engine::Vector2 screenPos) {
  UpdateRotation(screenPos);
  if (touchCallback) touchCallback(screenPos);
}

void DragRotate::OnMove(engine::Vector2 screenPos) {
  UpdateRotation(screenPos);
  if (moveCallback) moveCallback(screenPos);
}

void DragRotate::OnRelease(engine::Vector2 screenPos) {
  UpdateRotation(screenPos);
  if (releaseCallback) releaseCallback(screenPos);
}

float DragRotate::TargetAngle(engine::Vector2 screenPos) {
  if (!camera) camera = engine::Ref<engine::Camera>(ComponentProvider::Camera());
  engine::Camera* cam = camera.get();
  if (!cam) {
    // Reported there; the answer is its neutral one.
    const engine::Vector3 local =
        GameObjectExtensions::GetScreenToLocalPosition(gameObject(), cam, screenPos);
    return VectorExtensions::AngleFromUp({local.x, local.y});
  }
  // GameObjectExtensions::GetScreenToLocalPosition's sums, with the pivot read once.
  const engine::Vector3 pivot = Pivot();
  const float depth = pivot.z - cam->transform()->position().z;
  const engine::Vector3 local = cam->ScreenToWorldPoint({screenPos.x, screenPos.y, depth}) - pivot;
  return VectorExtensions::AngleFromUp({local.x, local.y});
}

// The object's world position depends on its own local position and on its parents, not on its
// own turn; the transform works it out again after every turn, and the drag turns it every frame.
engine::Vector3 DragRotate::Pivot() {
  engine::Transform* t = transform();
  engine::Transform* parent = t->parent();
  const uint64_t stamp = parent ? parent->chainChangeStamp() : 0;
  const engine::Vector3 local = t->localPosition();
  if (!pivot_.known || pivot_.parent != parent || pivot_.stamp != stamp ||
      !engine::SameBits(pivot_.local, local))
    pivot_ = {true, parent, stamp, local, t->position()};
  return pivot_.world;
}

void DragRotate::UpdateRotation(engine::Vector2 screenPos) {
  const float target = TargetAngle(screenPos);
  turn_.Turn(gameObject(), target);
  oldAngle = target;
}

void DragRotateWithMaxSpeed::UpdateRotation(engine::Vector2 screenPos) {
  const float target = TargetAngle(screenPos);
  const float present = transform()->localEulerAngles().z;
  float diff = target - present;
  diff -= 360.f * std::floor(diff / 360.f);  // into [0, 360)
  if (diff > 180.f) diff -= 360.f;
  const float speed = maxSpeedByDistance ? maxSpeedByDistance(std::fabs(diff)) : 0.f;
  const float step = speed * engine::Time::unscaledDeltaTime();
  float angle;
  if (std::fabs(diff) < step)
    angle = target;
  else
    angle = present + (diff < 0.f ? -step : step);
  turn_.Turn(gameObject(), angle);
  oldAngle = angle;
  if (engine::GameObject* ghost = ghostHand.get()) ghostTurn_.Turn(ghost, target);
}
