// The telling-time room's press-to-start button: the free-play intro brings it in; one press
// while it stands fully in selects the profile's last played lesson and sends it out. A tap on
// the guide presses it too.
#pragma once

#include "core/level_item.h"
#include "core/mono_singleton.h"
#include "engine/object.h"

class MoveElementIn;

class LevelPressToStartTT : public MonoSingleton<LevelPressToStartTT> {
 public:
  bool pressed = false;
  // Looked up on its own object when unset.
  engine::Ref<MoveElementIn> moveElementIn;

  void StartGame();
  void ShowButton();
  void HideButton();
  void OnLevelSelected(const LevelItem& item);
  // Fully in: its element stands in (a button without one is in from ShowButton to HideButton).
  bool IsFullyIn() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool shownWithoutElement_ = false;
};
