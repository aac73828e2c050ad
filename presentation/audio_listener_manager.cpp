/*
 * Waits for the global scene's ready event, then enables the listener found on its own object and
 * moves to the gameplay snapshot. The subscription lasts from enabling to disabling.
 */
#include "presentation/audio_listener_manager.h"

#include "core/events/event_manager.h"
#include "engine/gameobject.h"

void AudioListenerManager::Awake() { audioListener = GetComponent<engine::AudioListener>(); }

void AudioListenerManager::OnEnable() {
  EventManager::GameEvents().GlobalSceneReady.Add(this, &AudioListenerManager::OnGlobalSceneReady);
}

void AudioListenerManager::OnDisable() {
  EventManager::GameEvents().GlobalSceneReady.Remove(this,
                                                     &AudioListenerManager::OnGlobalSceneReady);
}

void AudioListenerManager::OnGlobalSceneReady() {
  // The listener and the snapshot are independent: when one is missing, the other still takes
  // effect.
  if (audioListener) audioListener->SetEnabled(true);
  if (gamePlaying) gamePlaying->TransitionTo(0.3f);
}
