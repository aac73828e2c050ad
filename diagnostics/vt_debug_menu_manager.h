// The debug menu's host: the program-wide list of root pages that features register and the
// navigation history of open pages. The menu is open exactly while the history is not empty.
#pragma once

#include <memory>
#include <vector>

#include "core/mono_singleton.h"

class VTDebugMenu;

class VTDebugMenuManager : public MonoSingleton<VTDebugMenuManager> {
 public:
  // The build's switch: features build their pages only while it is set.
  static inline bool IS_DEBUG_MENU_ENABLED = true;

  // Appends the page unless that very page is registered already; callable at any time.
  static void RegisterRootDebugMenu(std::shared_ptr<VTDebugMenu> newRootMenu);
  static const std::vector<std::shared_ptr<VTDebugMenu>>& initialMenus();
  // NavigateToPrevious on the host when one exists; otherwise nothing.
  static void NavigateBack();
  // Pushes the page and shows it; the page below stays as it is.
  void NavigateTo(std::shared_ptr<VTDebugMenu> newDebugMenu);
  // Hides and pops the top page and shows the new top page again.
  void NavigateToPrevious();
  const std::vector<std::shared_ptr<VTDebugMenu>>& navigationHistory() const {
    return navigationHistory_;
  }

 private:
  static std::vector<std::shared_ptr<VTDebugMenu>>& RootMenus();
  std::vector<std::shared_ptr<VTDebugMenu>> navigationHistory_;
};
