/*
 * Keeps the root pages in one static list, built on first use and handed out by reference, and
 * runs the open pages as a stack whose last entry is the page in front, told of changes through
 * OnShow and OnHide.
 */
#include "diagnostics/vt_debug_menu_manager.h"

#include <algorithm>

#include "diagnostics/vt_debug_menu.h"

std::vector<std::shared_ptr<VTDebugMenu>>& VTDebugMenuManager::RootMenus() {
  static std::vector<std::shared_ptr<VTDebugMenu>> menus;
  // The list lives for one run; every new world starts with none.
  static const bool hooked = (engine::World::AddResetHook([] { menus.clear(); }), true);
  (void)hooked;
  return menus;
}

void VTDebugMenuManager::RegisterRootDebugMenu(std::shared_ptr<VTDebugMenu> newRootMenu) {
  if (!newRootMenu) return;
  auto& menus = RootMenus();
  if (std::find(menus.begin(), menus.end(), newRootMenu) != menus.end()) return;
  menus.push_back(std::move(newRootMenu));
}

const std::vector<std::shared_ptr<VTDebugMenu>>& VTDebugMenuManager::initialMenus() {
  return RootMenus();
}

void VTDebugMenuManager::NavigateBack() {
  if (Exists()) Instance()->NavigateToPrevious();
}

void VTDebugMenuManager::NavigateTo(std::shared_ptr<VTDebugMenu> newDebugMenu) {
  if (!newDebugMenu) return;
  navigationHistory_.push_back(newDebugMenu);
  newDebugMenu->OnShow();
}

void VTDebugMenuManager::NavigateToPrevious() {
  if (navigationHistory_.empty()) return;
  // The copied pointer keeps the page alive past the pop; OnHide runs while the page still counts
  // as open.
  std::shared_ptr<VTDebugMenu> top = navigationHistory_.back();
  top->OnHide();
  navigationHistory_.pop_back();
  if (!navigationHistory_.empty()) navigationHistory_.back()->OnShow();
}
