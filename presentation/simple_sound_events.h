// Sound components the scenes bind to interface events, animation events and timeline signals.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

// Plays its clip through the effect pool, so several can overlap.
class SimpleSimultaneosSoundEvent : public engine::Component {
 public:
  engine::AudioClipPtr audioClip;
  void PlaySound();
};

// Plays its own source; optionally silent until the game has started.
class SimpleSoundEvent : public engine::Component {
 public:
  bool muteBeforeGameStart = false;
  engine::Ref<engine::AudioSource> audioSource;
  void PlaySound();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameStarted();
};
