/*
 * Listens for completed levels while enabled and plays levelFinished through the audio source
 * found in Awake. OnEnable and OnDisable must name the same object and handler, so that the
 * subscription is taken back.
 */
#include "presentation/general_sound_effects.h"

#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/log.h"

void GeneralSoundEffects::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!levelFinished) {
    // A missing editor reference switches the component off instead of stopping the game.
    engine::Log::Error("GeneralSoundEffects: levelFinished is not set");
    SetEnabled(false);
  }
}

void GeneralSoundEffects::OnEnable() {
  EventManager::ActivityEvents().LevelCompletedEvent.Add(this,
                                                         &GeneralSoundEffects::OnLevelCompleted);
}

void GeneralSoundEffects::OnDisable() {
  EventManager::ActivityEvents().LevelCompletedEvent.Remove(this,
                                                            &GeneralSoundEffects::OnLevelCompleted);
}

void GeneralSoundEffects::OnLevelCompleted(const std::string&, Level*, int, int) {
  // The optional may still be empty here, and using an empty one is undefined behaviour.
  if (levelFinished) levelFinished->Play(audioSource.get());
}
