/*
 * Runs a debug page: its button list, its info text and its visibility. Showing the page reads the
 * text from the provider first, then lets each button refresh its label, and only then marks the
 * page visible. Hiding it just clears that mark, so the last text is kept.
 */
#include "diagnostics/vt_debug_menu.h"

#include <algorithm>

#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"

const std::string VTDebugMenu::TEXT_RETURN = "\n\r";

VTDebugMenu* VTDebugMenu::Handle::get() const {
  // The lock fails once the page has been destroyed together with its self_ pointer, and the
  // caller gets null.
  std::shared_ptr<VTDebugMenu* const> page = page_.lock();
  return page ? *page : nullptr;
}

VTDebugMenu::Handle VTDebugMenu::handle() const {
  Handle h;
  h.page_ = self_;
  return h;
}

VTDebugMenu::VTDebugMenu(std::string menuName) : MenuName(std::move(menuName)) {
  // Added before any other button can be, so going back comes first.
  navButtons_.push_back(
      std::make_shared<VTDebugMenuButton>("...", [] { VTDebugMenuManager::NavigateBack(); }));
}

void VTDebugMenu::AddButton(std::shared_ptr<VTDebugMenuButton> newButton) {
  if (!newButton) return;
  // Buttons are compared by pointer, so two separate buttons with equal labels can both be added.
  if (std::find(navButtons_.begin(), navButtons_.end(), newButton) != navButtons_.end()) return;
  navButtons_.push_back(newButton);
  if (isVisible_) newButton->OnShow();
}

void VTDebugMenu::RemoveButton(const std::shared_ptr<VTDebugMenuButton>& button) {
  auto it = std::find(navButtons_.begin(), navButtons_.end(), button);
  if (it != navButtons_.end()) navButtons_.erase(it);
}

void VTDebugMenu::AddInfoTextFunction(std::function<std::string()> textAreaFunction,
                                      bool addTextRefreshButton) {
  getTextAreaText_ = std::move(textAreaFunction);
  if (addTextRefreshButton) {
    // The handle makes no ownership cycle and reads none once the page has gone.
    AddButton(std::make_shared<VTDebugMenuButton>("Refresh Info", [self = handle()] {
      if (VTDebugMenu* page = self.get()) page->RefreshText();
    }));
  }
}

void VTDebugMenu::OnShow() {
  RefreshText();
  for (auto& button : navButtons_) button->OnShow();
  isVisible_ = true;
}

void VTDebugMenu::OnHide() { isVisible_ = false; }

void VTDebugMenu::RefreshText() {
  // Without a provider the text and the populated flag stay unchanged.
  if (!getTextAreaText_) return;
  textAreaText_ = getTextAreaText_();
  hasPopulatedText_ = true;
}
