// Switches the audio listener on and moves the mixer to its gameplay snapshot once the global
// scene is ready.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/component.h"

class AudioListenerManager : public engine::Component {
 public:
  std::shared_ptr<engine::AudioMixerSnapshot> gamePlaying;  // editor data
  engine::Ref<engine::AudioListener> audioListener;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGlobalSceneReady();
};
