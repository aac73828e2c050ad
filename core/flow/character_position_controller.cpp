/*
 * Turns two scene events into delayed animation changes: scene ready queues "isFront" as false
 * after moveBackDelay, and a finished outro queues it as true after moveFrontDelay. The component
 * listens only between OnEnable() and OnDisable().
 */
#include "core/flow/character_position_controller.h"

#include "core/events/event_manager.h"
#include "presentation/quorin_animation_manager.h"

void CharacterPositionController::OnEnable() {
  EventManager::SceneEvents().SceneReadyEvent.Add(this, &CharacterPositionController::OnSceneReady);
  EventManager::SceneEvents().OutroFinishedEvent.Add(this,
                                                     &CharacterPositionController::OnOutroPlayed);
}

// Each Remove must name the same owner and method as its Add, or the entry stays subscribed and a
// later enable adds a second one.
void CharacterPositionController::OnDisable() {
  EventManager::SceneEvents().SceneReadyEvent.Remove(this,
                                                     &CharacterPositionController::OnSceneReady);
  EventManager::SceneEvents().OutroFinishedEvent.Remove(
      this, &CharacterPositionController::OnOutroPlayed);
}

void CharacterPositionController::OnSceneReady() {
  Invoke("MoveCharacterBack", moveBackDelay, &CharacterPositionController::MoveCharacterBack);
}

void CharacterPositionController::OnOutroPlayed() {
  Invoke("MoveCharacterForward", moveFrontDelay,
         &CharacterPositionController::MoveCharacterForward);
}

void CharacterPositionController::MoveCharacterBack() {
  // Tested when the delay has run out, since the manager may have come or gone since the event.
  // Without one the change is dropped, not retried.
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->QueueAnimation(IS_FRONT_ANIM_BOOL, false);
}

void CharacterPositionController::MoveCharacterForward() {
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->QueueAnimation(IS_FRONT_ANIM_BOOL, true);
}
