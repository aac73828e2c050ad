// Turns that writers make every frame, passed by while provably already made.
#pragma once

#include <cstdint>

#include "engine/math.h"
#include "engine/transform.h"

namespace engine {
class GameObject;
}  // namespace engine

// A turn about the local view axis (GameObjectExtensions::TurnToLocalZ). Its result depends
// only on the transform's local rotation and the angle; once a turn leaves the rotation as it
// found it, the same angle on the same rotation does nothing.
class WrittenLocalTurn {
 public:
  void Turn(engine::Transform& transform, float angle);

 private:
  const engine::Transform* settled_ = nullptr;  // none: the last turn moved it (or none ran)
  float angle_ = 0.f;
  engine::Quaternion rotation_;
};

// A turn about the world view axis (GameObjectExtensions::TurnToZ). Its result depends on the
// object's local rotation and on the rotations of its parents, all of which the transform's chain
// stamp follows: once a turn leaves the rotation as it found it, the same angle with the chain
// unchanged since does nothing.
class WrittenTurn {
 public:
  void Turn(engine::GameObject* gameObject, float angle);

 private:
  const engine::Transform* settled_ = nullptr;  // none: the last turn moved it (or none ran)
  float angle_ = 0.f;
  uint64_t stamp_ = 0;  // the chain's stamp right after the settled turn
};
