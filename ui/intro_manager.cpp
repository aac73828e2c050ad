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
       if (IntroManager::Exists()) IntroManager::Instance()->StartIntroBGAudioLoop(clip);
     }),
     true);

namespace {

struct IntroFlags {
  bool hasDonePreIntro = false;
  bool hasDoneIntro = false;
};

// The flags belong to one run: whoever reads them has this file, and with it the reset.
IntroFlags& Flags() {
  static IntroFlags flags;
  static const bool reset = (engine::World::AddResetHook([] { flags = IntroFlags{}; }), true);
  (void)reset;
  return flags;
}

}  // namespace

bool IntroManager::HasDonePreIntro() { return Flags().hasDonePreIntro; }
bool IntroManager::HasDoneIntro() { return Flags().hasDoneIntro; }
void IntroManager::SetHasDonePreIntro(bool value) { Flags().hasDonePreIntro = value; }
void IntroManager::SetHasDoneIntro(bool value) { Flags().hasDoneIntro = value; }

void IntroManager::StartIntroBGAudioLoop(const engine::AudioClipPtr& clip) {
  engine::Log::Notice("IntroManager.StartIntroBGAudioLoop");
  if (hasStartedBGAudioLoop_) return;
  hasStartedBGAudioLoop_ = true;
  if (BackgroundMusic* music = BackgroundMusic::Instance()) {
    music->PlayNewBackgroundMusic(clip, 0.f);
    music->SetBackgroundMusicVolume(1.f);
  }
  if (AudioManager* audio = AudioManager::Instance())
    audio->ChangeMixerGroupVolumeDecimal(Globals::MIXER_ID_BACKGROUND, 1.222f, false);
}
