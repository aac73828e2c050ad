// The first-start intro screen. So far the music hand-off that the intro's timeline asks for, and
// the flags and times the rest of the game reads of the intro; the cinematics themselves are not
// played yet, so the flags keep their start values.
#pragma once

#include "core/mono_singleton.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "engine/timeline.h"

class IntroManager : public MonoSingleton<IntroManager> {
 public:
  // The first call of this screen plays the clip as the music track at full volume and raises
  // the background mixer group; later calls only log.
  void StartIntroBGAudioLoop(const engine::AudioClipPtr& clip);

  // Whether the intro plays in this run: an intro screen exists and its cinematics container is
  // active in the hierarchy.
  static bool IsIntroEnabled();
  // Whether the pre-intro, and the whole hand-over to the game, have ended in this run. Read
  // through these (defined beside the reset of the flags, so any reader has the reset too).
  static bool HasDonePreIntro();
  static bool HasDoneIntro();
  bool IsPreIntroRunning() const { return isPreIntroRunning; }
  bool IsIntroRunning() const { return isIntroRunning; }
  // The intro timeline's time while the intro runs, else 0.
  float CurrIntroTime() const;

  // Live for the run, never stored; every new world starts them afresh.
  static inline bool hasDonePreIntro = false;
  static inline bool hasDoneIntro = false;

  engine::Ref<engine::GameObject> introCinematicsContainer;  // scene data
  engine::Ref<engine::PlayableDirector> introDirector;
  bool isPreIntroRunning = false;
  bool isIntroRunning = false;

 private:
  bool hasStartedBGAudioLoop_ = false;
};
