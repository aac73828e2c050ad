#include "ui/activity_start_screen.h"

#include "engine/world.h"

namespace {

bool& ShownFlag() {
  static bool shown = false;
  static const bool reset = (engine::World::AddResetHook([] { shown = false; }), true);
  (void)reset;
  return shown;
}

}  // namespace

bool ActivityStartScreen::IsShown() { return ShownFlag(); }

void ActivityStartScreen::OnShow() {
  ShownFlag() = true;
  MenuBase::OnShow();
}

void ActivityStartScreen::OnHide() {
  ShownFlag() = false;
  MenuBase::OnHide();
}

void ActivityStartScreen::OnDestroy() {
  ShownFlag() = false;
  MenuBase::OnDestroy();
}
