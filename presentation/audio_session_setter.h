// The device's silent-mode override for audio. This platform has none, so both hooks do nothing.
#pragma once

#include "engine/component.h"

class AudioSessionSetter : public engine::Component {
 public:
  bool doOverrideSilentModeOniOS = false;
  void SetAudioSession() {}

 protected:
  void Awake() override {}
};
