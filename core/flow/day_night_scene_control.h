// The telling-time room's controller ("TellingTime"), also the room the game lands in. On the
// first arrival of a run it hands the start-up over: global scene ready, the loading image hidden
// and the start-up scene unloaded once it has moved out, game started, and the sequencer told to
// treat the room as freshly loaded. At scene-ready it asks for the telling-time activity.
#pragma once

#include <string>

#include "core/flow/scene_control.h"

class DayNightSceneControl : public SceneControl {
 public:
  DayNightSceneControl() { bgMusicVolume = 0.6f; }

  void OnSceneStart() override;
  void OnSceneFinish() override;
  // The base's fade, then the music muted and paused for the celebration.
  void OnLevelCelebrationsComplete(const std::string& name, Level* level, int coins,
                                   int starsEarned) override;

  // The landing steps have run in this run.
  static bool HasLanded();

 protected:
  void Start() override;

 private:
  void RunLandingSteps();
};
