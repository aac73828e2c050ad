/*
 * Gives a debug button its label and its press behaviour. The label is either fixed text or reread
 * from a provider, and a press either runs an action or navigates to a page.
 */
#include "diagnostics/vt_debug_menu_button.h"

#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_manager.h"

VTDebugMenuButton::VTDebugMenuButton(std::string buttonText, std::function<void()> onPress)
    : navBtnText_(std::move(buttonText)), onClick_(std::move(onPress)) {}

VTDebugMenuButton::VTDebugMenuButton(std::function<std::string()> getButtonText,
                                     std::function<void()> onPress)
    : getNavButtonText_(std::move(getButtonText)), onClick_(std::move(onPress)) {}

VTDebugMenuButton::VTDebugMenuButton(std::shared_ptr<VTDebugMenu> navigateToOnPress)
    : navigateToMenu_(std::move(navigateToOnPress)) {
  // The title is copied once, so renaming the page later leaves this label unchanged.
  if (navigateToMenu_) navBtnText_ = navigateToMenu_->MenuName;
}

void VTDebugMenuButton::OnShow() { RefreshButtonText(); }

void VTDebugMenuButton::RefreshButtonText() {
  if (getNavButtonText_) navBtnText_ = getNavButtonText_();
}

void VTDebugMenuButton::Press() {
  if (onClick_) {
    onClick_();
  } else if (navigateToMenu_) {
    if (VTDebugMenuManager::Exists()) VTDebugMenuManager::Instance()->NavigateTo(navigateToMenu_);
  }
  // Rereading after the action lets a provided label show what the press changed.
  RefreshButtonText();
}
