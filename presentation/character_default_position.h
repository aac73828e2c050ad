// The scene's marker of the guide's default spot (its object's position and facing). Half a
// second after it is created it sends the character there.
#pragma once

#include "core/mono_singleton.h"
#include "engine/object.h"
#include "engine/transform.h"

class CharacterDefaultPosition : public MonoSingleton<CharacterDefaultPosition> {
 public:
  // Editor data: the character to place when there is no movement manager.
  engine::Ref<engine::Transform> characterTransform;

  void MoveChar();

 protected:
  void Awake() override;
};
