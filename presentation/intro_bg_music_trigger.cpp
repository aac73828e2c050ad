#include "presentation/intro_bg_music_trigger.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
IntroBGMusicTrigger::LoopStarter loopStarter = nullptr;
}  // namespace

void IntroBGMusicTrigger::SetIntroLoopStarter(LoopStarter starter) { loopStarter = starter; }

void IntroBGMusicTrigger::OnEnable() {
  // An enable early in the timeline (while it is set up) must not start the music.
  if (!director || director->time < 0.5) return;
  if (loopStarter) loopStarter(bgMusic);
}
