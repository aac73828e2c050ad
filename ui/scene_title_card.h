// The scene title card ("SceneTitleCard"): the name of the room being entered, shown by the
// scene-change sequencer while the curtains are closed and hidden before they open.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "ui/menu_base.h"

class SceneTitleCard : public MenuBase {
 public:
  void OnShow() override;
  // Moves out; a show that follows does not cancel the pending deactivation.
  void OnHide() override;

  // The title of a scene on the card; "?" for a scene without one.
  static std::string GetSceneTitle(const std::string& sceneName);

  engine::Ref<engine::Label> sceneTitle;  // editor data
};
