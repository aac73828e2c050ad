/*
 * Hands the intro's music clip to the background music and answers whether and how far the intro
 * has run. Two namespace-scope constants exist for their initialisers: one registers the loop
 * starter with the music trigger, the other a world-reset hook for the static flags. The queries
 * fall back to false or 0 when the screen, its container or its director is absent.
 */
#include "ui/intro_manager.h"

#include "core/globals.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/intro_bg_music_trigger.h"

// The intro timeline's music trigger asks the intro screen, when there is one, to start the loop.
[[maybe_unused]] static const bool kStartsTheIntroLoop =
    (IntroBGMusicTrigger::SetIntroLoopStarter([](const engine::AudioClipPtr& clip) {
       // Without an intro screen the request is dropped, not kept for a later one.
       if (IntroManager::Exists()) IntroManager::Instance()->StartIntroBGAudioLoop(clip);
     }),
     true);

// The flags are static and outlive the screen, so a new world needs them cleared.
[[maybe_unused]] static const bool kFlagsPerRun = (engine::World::AddResetHook([] {
                                                     IntroManager::hasDonePreIntro = false;
                                                     IntroManager::hasDoneIntro = false;
                                                   }),
                                                   true);

bool IntroManager::HasDonePreIntro() { return hasDonePreIntro; }
bool IntroManager::HasDoneIntro() { return hasDoneIntro; }

bool IntroManager::IsIntroEnabled() {
  if (!Exists()) return false;
  engine::GameObject* cinematics = Instance()->introCinematicsContainer.get();
  return cinematics && cinematics->activeInHierarchy();
}

float IntroManager::CurrIntroTime() const {
  const engine::PlayableDirector* director = introDirector.get();
  return isIntroRunning && director ? static_cast<float>(director->time) : 0.f;
}

void IntroManager::StartIntroBGAudioLoop(const engine::AudioClipPtr& clip) {
  engine::Log::Notice("IntroManager.StartIntroBGAudioLoop");
  // The latch belongs to this instance, so a new screen can start its loop again.
  if (hasStartedBGAudioLoop_) return;
  hasStartedBGAudioLoop_ = true;
  if (BackgroundMusic* music = BackgroundMusic::Instance()) {
    music->PlayNewBackgroundMusic(clip, 0.f);
    music->SetBackgroundMusicVolume(1.f);
  }
  if (AudioManager* audio = AudioManager::Instance())
    audio->ChangeMixerGroupVolumeDecimal(Globals::MIXER_ID_BACKGROUND, 1.222f, false);
}
