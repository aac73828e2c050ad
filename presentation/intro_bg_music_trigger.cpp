#include "presentation/intro_bg_music_trigger.h"

#include "ui/intro_manager.h"

void IntroBGMusicTrigger::OnEnable() {
  // An enable early in the timeline (while it is set up) must not start the music.
  if (!director || director->time < 0.5) return;
  if (IntroManager::Exists()) IntroManager::Instance()->StartIntroBGAudioLoop(bgMusic);
}
