/*
 * Sends the character to the pose of this object's transform, once, half a second after Awake.
 * With a movement manager the trip is a move request with a one-second transition time; otherwise
 * the referenced transform is placed directly.
 */
#include "presentation/character_default_position.h"

#include "engine/gameobject.h"
#include "presentation/character_movement_manager.h"

void CharacterDefaultPosition::Awake() {
  MonoSingleton::Awake();
  // An instance already being destroyed schedules nothing.
  if (IsDestroying() || gameObject()->IsDestroying()) return;
  Invoke("MoveChar", 0.5f, &CharacterDefaultPosition::MoveChar);
}

void CharacterDefaultPosition::MoveChar() {
  const engine::Transform* self = transform();
  if (CharacterMovementManager::Exists()) {
    CharacterMovementManager::Instance()->MoveCharacterTo(self->position(), self->rotation(), 1.f,
                                                          nullptr);
    return;
  }
  if (engine::Transform* character = characterTransform.get()) {
    character->SetPosition(self->position());
    character->SetRotation(self->rotation());
  }
}
