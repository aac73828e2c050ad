// Prop sounds triggered by scene animations.
#pragma once

#include <string>

#include "core/events/hub_event.h"

class SoundEvents {
 public:
  HubEvent<const std::string&, float> PlayPropSoundEvent;  // sound name, delay in seconds

  void PlayPropSound(const std::string& sound, float delay);
};
