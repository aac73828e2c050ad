/*
 * Hides its object by switching its visibility, once in Awake and again at each scene change heard
 * while it is enabled. It also listens for opened curtains and ready activities, but those
 * handlers are empty, so neither event brings the object back.
 */
#include "ui/back_button_controller.h"

#include "core/events/event_manager.h"
#include "core/game_object_extensions.h"

void BackButtonController::Awake() { GameObjectExtensions::SetVisibility(gameObject(), false); }

// These subscriptions are the reason to hide by visibility: deactivating the object would run
// OnDisable, which removes them.
void BackButtonController::OnEnable() {
  EventManager::SceneEvents().ChangeSceneEvent.Add(this, &BackButtonController::OnSceneChange);
  EventManager::SceneEvents().CurtainsOpenedEvent.Add(this,
                                                      &BackButtonController::OnCurtainsOpened);
  EventManager::ActivityEvents().ActivityReadyEvent.Add(this,
                                                        &BackButtonController::OnActivityReady);
}

// Each Add in OnEnable needs its Remove here, with the same handler, or a disabled component would
// still be called.
void BackButtonController::OnDisable() {
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &BackButtonController::OnSceneChange);
  EventManager::SceneEvents().CurtainsOpenedEvent.Remove(this,
                                                         &BackButtonController::OnCurtainsOpened);
  EventManager::ActivityEvents().ActivityReadyEvent.Remove(this,
                                                           &BackButtonController::OnActivityReady);
}

void BackButtonController::OnSceneChange(const std::string& sceneName) {
  (void)sceneName;
  GameObjectExtensions::SetVisibility(gameObject(), false);
}

// Heard, and nothing is shown for them.
void BackButtonController::OnCurtainsOpened() {}
void BackButtonController::OnActivityReady(const std::string& activityName) { (void)activityName; }
