// Moves the guide character from pose to pose. For now only the switches and the walking flag
// that the start-up debug page and the scene buttons read.
#pragma once

#include "core/mono_singleton.h"

class CharacterMovementManager : public MonoSingleton<CharacterMovementManager> {
 public:
  // False makes every move a glide.
  static inline bool ENABLE_NAV_MESH_MOVEMENT = true;
  // False feeds a forward-only speed instead of the eight-way direction.
  static inline bool ENABLE_8_WAY_MOVEMENT = true;

  // A walk is under way.
  bool isMovingToNewLocation = false;
  bool IsMovingToNewLocation() const { return isMovingToNewLocation; }
};
