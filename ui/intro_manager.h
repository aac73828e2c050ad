// The first-start intro screen. Only the music hand-off that the intro's timeline asks for is
// here so far.
#pragma once

#include "core/mono_singleton.h"
#include "engine/audio.h"

class IntroManager : public MonoSingleton<IntroManager> {
 public:
  // The first call of this screen plays the clip as the music track at full volume and raises
  // the background mixer group; later calls only log.
  void StartIntroBGAudioLoop(const engine::AudioClipPtr& clip);

 private:
  bool hasStartedBGAudioLoop_ = false;
};
