// The first-start intro screen. Only the music hand-off that the intro's timeline asks for is
// here so far, and the run's two flags, which stay clear until the intro's cinematics exist.
#pragma once

#include "core/mono_singleton.h"
#include "engine/audio.h"

class IntroManager : public MonoSingleton<IntroManager> {
 public:
  // The pre-intro and the hand-over have ended in this run.
  static bool HasDonePreIntro();
  static bool HasDoneIntro();
  // The intro sets them as it ends its parts.
  static void SetHasDonePreIntro(bool value);
  static void SetHasDoneIntro(bool value);

  // The first call of this screen plays the clip as the music track at full volume and raises
  // the background mixer group; later calls only log.
  void StartIntroBGAudioLoop(const engine::AudioClipPtr& clip);

 private:
  bool hasStartedBGAudioLoop_ = false;
};
