#include "ui/back_button_actions.h"

void BackButtonActions::OnBackPressed() {
  // An action may change the list (or destroy this handler): run a copy.
  std::vector<std::function<void()>> bound = actions;
  for (const auto& action : bound)
    if (action) action();
}

void BackButtonActions::OnPointerClick(const engine::PointerEventData& eventData) {
  (void)eventData;
  OnBackPressed();
}
