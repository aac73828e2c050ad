/*
 * Plays a clip either through the audio manager or on the object's own source. Awake fetches that
 * source and may set its volume to zero, and the game-started event, heard between OnEnable and
 * OnDisable, raises it to full.
 */
#include "presentation/simple_sound_events.h"

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/gameobject.h"
#include "presentation/audio_manager.h"

void SimpleSimultaneosSoundEvent::PlaySound() {
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySfx(audioClip, 1.f, 0.f, false, nullptr);
}

void SimpleSoundEvent::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  // An object that wakes after the game has started keeps its volume, as no later start event is
  // expected to restore it.
  if (muteBeforeGameStart && !GameStatus::GetInstance().GameStarted() && audioSource)
    audioSource->SetVolume(0.f);
}

void SimpleSoundEvent::OnEnable() {
  EventManager::GameEvents().GameStartedEvent.Add(this, &SimpleSoundEvent::OnGameStarted);
}

void SimpleSoundEvent::OnDisable() {
  EventManager::GameEvents().GameStartedEvent.Remove(this, &SimpleSoundEvent::OnGameStarted);
}

void SimpleSoundEvent::OnGameStarted() {
  if (audioSource) audioSource->SetVolume(1.f);
}

void SimpleSoundEvent::PlaySound() {
  if (audioSource) audioSource->Play();
}
