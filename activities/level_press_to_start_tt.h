// The level menu's press-to-start button of the telling-time room. For now its pressed state:
// shown by the free-play intro, pressed once to select the last played level.
#pragma once

#include "core/level_item.h"
#include "core/mono_singleton.h"

class LevelPressToStartTT : public MonoSingleton<LevelPressToStartTT> {
 public:
  bool pressed = false;
  bool isShown = false;

  // Once per showing: selects the profile's last played telling-time level.
  void StartGame();
  void ShowButton();
  void HideButton();
  void OnLevelSelected(const LevelItem& item);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
