// The shared theatre's controller: it brings the curtains in as the theatre loads and sounds the
// theatre's props at every prop-sound request, whichever sound is named.
#pragma once

#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/object.h"

class ActivationTwinForwarder;

// One sounding prop of the theatre.
struct SharedProp {
  engine::Ref<engine::AudioSource> audioSource;
  bool disabled = false;

  bool isDisabled() const { return disabled; }
  void PlaySound(float delay) const;
};

class SharedSceneControl : public MonoSingleton<SharedSceneControl> {
 public:
  // Every prop that is not disabled sounds after the delay; the name does not choose one.
  void OnSoundRequested(const std::string& soundName, float delay);

  // --- Editor data
  engine::Ref<engine::GameObject> curtains;
  std::vector<SharedProp> sharedProps;
  engine::Ref<ActivationTwinForwarder> studyActivationSwitch;

 protected:
  // The curtains come in first, then the singleton's own set-up.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
