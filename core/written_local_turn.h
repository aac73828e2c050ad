// Turns that writers make every frame, passed by while provably already made.
#pragma once

#include "engine/math.h"
#include "engine/transform.h"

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
