// A group of house lights in the telling-time room that is on while the clock is inside its time
// window (which may pass midnight), with a switch sound at each change. Nothing switches before
// the scene's intro has finished.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"

class HouseLights : public engine::Component {
 public:
  void OnTimeUpdate(float time);
  void OnIntroFinished() { introFinished = true; }

  engine::Ref<engine::GameObject> lightsParent;  // editor data
  int lightsFromHour = 0;
  int lightsFromMinutes = 0;
  int lightsToHour = 0;
  int lightsToMinutes = 0;
  engine::Ref<engine::AudioSource> audioSource;  // the switch sound, taken on creation
  bool introFinished = false;

 protected:
  void Awake() override { audioSource = GetComponent<engine::AudioSource>(); }
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};
