// The second start-up screen: the maker's logo with its sound. It moves in, stays, moves out,
// shows the loading image as it leaves and, once it has moved out, loads the global scene, which
// starts the rest of the game. Timed entirely by delayed calls.
#pragma once

#include "ui/menu_base.h"

class SoundSplash : public MenuBase {
 public:
  void OnShow() override;
  void OnHide() override;
  void DoMoveIn();
  void OnMoveInComplete();
  void OnMoveOutComplete();

  float showTime = 1.f;  // seconds fully in
};

// Loads "Global" additively unless it is loaded or already loading; the two start-up roads
// share it.
void LoadGlobalSceneOnce();
