#include "core/written_local_turn.h"

#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/same_bits.h"

void WrittenLocalTurn::Turn(engine::Transform& transform, float angle) {
  if (&transform == settled_ && engine::SameBits(angle, angle_) &&
      engine::SameBits(transform.localRotation(), rotation_))
    return;
  const engine::Quaternion before = transform.localRotation();
  GameObjectExtensions::TurnToLocalZ(&transform, angle);
  rotation_ = transform.localRotation();
  angle_ = angle;
  settled_ = engine::SameBits(before, rotation_) ? &transform : nullptr;
}

void WrittenTurn::Turn(engine::GameObject* gameObject, float angle) {
  // A missing object is reported by the turn itself.
  engine::Transform* transform = gameObject ? gameObject->transform() : nullptr;
  if (transform && transform == settled_ && engine::SameBits(angle, angle_) &&
      transform->chainChangeStamp() == stamp_)
    return;
  if (!transform) {
    settled_ = nullptr;
    GameObjectExtensions::TurnToZ(gameObject, angle);
    return;
  }
  const engine::Quaternion before = transform->localRotation();
  GameObjectExtensions::TurnToZ(gameObject, angle);
  angle_ = angle;
  // The turn writes the local rotation only; one written as it was leaves the stamp as it was.
  if (engine::SameBits(before, transform->localRotation())) {
    settled_ = transform;
    stamp_ = transform->chainChangeStamp();
  } else {
    settled_ = nullptr;
  }
}
