#include "activities/telling_time_activity.h"

#include <memory>

#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_manager.h"

void TellingTimeActivity::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  VTDebugMenuManager::RegisterRootDebugMenu(std::make_shared<VTDebugMenu>("Telling Time"));
}
