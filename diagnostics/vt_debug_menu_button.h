// A button of a debug page: a label (fixed or computed) and an action or a page to open.
#pragma once

#include <functional>
#include <memory>
#include <string>

class VTDebugMenu;

class VTDebugMenuButton {
 public:
  VTDebugMenuButton(std::string buttonText, std::function<void()> onPress);
  // The label is absent until it is first read.
  VTDebugMenuButton(std::function<std::string()> getButtonText, std::function<void()> onPress);
  // Opens the page; labelled with the page's title as it is now.
  explicit VTDebugMenuButton(std::shared_ptr<VTDebugMenu> navigateToOnPress);
  virtual ~VTDebugMenuButton() = default;

  virtual void OnShow();
  void RefreshButtonText();
  // What a press of the drawn button does: the action, else the page; then the label is re-read.
  void Press();

  const std::string& navBtnText() const { return navBtnText_; }
  const std::shared_ptr<VTDebugMenu>& navigateToMenu() const { return navigateToMenu_; }

 private:
  std::string navBtnText_;
  std::function<std::string()> getNavButtonText_;
  std::function<void()> onClick_;
  std::shared_ptr<VTDebugMenu> navigateToMenu_;
};
