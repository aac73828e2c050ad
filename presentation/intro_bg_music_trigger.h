// Starts the intro's music loop when a timeline enables it, once the timeline has run 0.5 s.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/timeline.h"

class IntroBGMusicTrigger : public engine::Component {
 public:
  engine::Ref<engine::PlayableDirector> director;  // the intro's timeline player
  engine::AudioClipPtr bgMusic;

  // The intro screen (a layer above) starts the loop; it installs this when its code is in the
  // program. The starter acts only while an intro screen exists.
  using LoopStarter = void (*)(const engine::AudioClipPtr& clip);
  static void SetIntroLoopStarter(LoopStarter starter);

 protected:
  void OnEnable() override;
};
