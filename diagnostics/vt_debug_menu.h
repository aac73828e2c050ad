// One debug page: a title, an info text read from a provider, and buttons whose first one goes
// back. Pages are shared by the root list, the navigation history and the buttons that open
// them, so they are held by shared pointers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VTDebugMenuButton;

class VTDebugMenu : public std::enable_shared_from_this<VTDebugMenu> {
 public:
  // Ends every line of a debug info text: a line feed followed by a carriage return.
  static const std::string TEXT_RETURN;

  explicit VTDebugMenu(std::string menuName);
  virtual ~VTDebugMenu() = default;

  // Appends the button unless this very button is already on the page; a visible page lets the
  // new button read its label at once.
  void AddButton(std::shared_ptr<VTDebugMenuButton> newButton);
  void RemoveButton(const std::shared_ptr<VTDebugMenuButton>& button);
  // Replaces the info-text provider; with the flag a "Refresh Info" button is appended too.
  void AddInfoTextFunction(std::function<std::string()> textAreaFunction,
                           bool addTextRefreshButton);

  virtual void OnShow();
  virtual void OnHide();
  virtual void RefreshText();

  std::string MenuName;

  const std::vector<std::shared_ptr<VTDebugMenuButton>>& navButtons() const { return navButtons_; }
  const std::string& textAreaText() const { return textAreaText_; }
  bool hasPopulatedText() const { return hasPopulatedText_; }
  bool isVisible() const { return isVisible_; }

 protected:
  std::vector<std::shared_ptr<VTDebugMenuButton>> navButtons_;
  std::function<std::string()> getTextAreaText_;
  std::string textAreaText_;
  bool hasPopulatedText_ = false;
  bool isVisible_ = false;
};
