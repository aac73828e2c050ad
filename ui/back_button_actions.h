// A handler of the system back key that runs the actions its scene binds (the HUD's back path,
// the way back to the study). A click on its own object presses it too.
#pragma once

#include <functional>
#include <vector>

#include "core/back_button_manager.h"
#include "engine/ui_widgets.h"

class BackButtonActions : public BackButtonManager::BackButtonBase,
                          public engine::IPointerClickHandler {
 public:
  // Runs every bound action in order.
  void OnBackPressed() override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;

  std::vector<std::function<void()>> actions;  // scene data
};
