#include "diagnostics/vt_debug_menu.h"

#include <algorithm>

#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"

const std::string VTDebugMenu::TEXT_RETURN = "\n\r";

VTDebugMenu::VTDebugMenu(std::string menuName) : MenuName(std::move(menuName)) {
  navButtons_.push_back(
      std::make_shared<VTDebugMenuButton>("...", [] { VTDebugMenuManager::NavigateBack(); }));
}

void VTDebugMenu::AddButton(std::shared_ptr<VTDebugMenuButton> newButton) {
  if (!newButton) return;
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
    // A weak link makes no cycle. A button kept beyond its shared page does nothing; only a
    // page that is not shared at all (its owner keeps it alive) is reached directly.
    std::weak_ptr<VTDebugMenu> self = weak_from_this();
    bool shared = !self.expired();
    VTDebugMenu* raw = this;
    AddButton(std::make_shared<VTDebugMenuButton>("Refresh Info", [self, shared, raw] {
      if (auto page = self.lock()) {
        page->RefreshText();
      } else if (!shared) {
        raw->RefreshText();
      }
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
  if (!getTextAreaText_) return;
  textAreaText_ = getTextAreaText_();
  hasPopulatedText_ = true;
}
