#include "core/written_local_turn.h"

#include "core/game_object_extensions.h"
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
