// Starts the intro's music loop when a timeline enables it, once the timeline has run 0.5 s.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/timeline.h"

class IntroBGMusicTrigger : public engine::Component {
 public:
  engine::Ref<engine::PlayableDirector> director;  // the intro's timeline player
  engine::AudioClipPtr bgMusic;

 protected:
  void OnEnable() override;
};
