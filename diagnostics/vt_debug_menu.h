// One debug page: a title, an info text read from a provider, and buttons whose first one goes
// back. Pages are usually shared by the root list, the navigation history and the buttons that
// open them; a feature may also own one directly. Buttons reach their page through a Handle.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class VTDebugMenuButton;

class VTDebugMenu {
 public:
  // Ends every line of a debug info text: a line feed followed by a carriage return.
  static const std::string TEXT_RETURN;

  // Reaches a page however it is owned and reads none once the page has gone, so a button
  // kept beyond its page does nothing.
  class Handle {
   public:
    VTDebugMenu* get() const;

   private:
    friend class VTDebugMenu;
    std::weak_ptr<VTDebugMenu* const> page_;
  };

  explicit VTDebugMenu(std::string menuName);
  virtual ~VTDebugMenu() = default;
  // A copy would share the original's handle.
  VTDebugMenu(const VTDebugMenu&) = delete;
  VTDebugMenu& operator=(const VTDebugMenu&) = delete;

  Handle handle() const;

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

 private:
  // Owned by the page alone: its handles expire exactly when the page does.
  std::shared_ptr<VTDebugMenu* const> self_ = std::make_shared<VTDebugMenu* const>(this);
};
