// The one menu registry: menus register themselves when they are created, and the rest of the
// game shows, hides and finds them here by object name or by exact type. The list outlives
// scenes; entries of destroyed menus are dropped as searches meet them. The registry also opens
// the configured starting menus.
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/log_util.h"
#include "core/mono_singleton.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "ui/menu_base.h"

class MenuManager : public MonoSingleton<MenuManager> {
 public:
  static inline bool DO_DEBUG = true;
  static constexpr const char* LOG_PREFIX = "MenuManager: ";

  // Works before any registry instance exists.
  static void RegisterMenu(engine::GameObject* newMenu);
  // The process-wide registry, in registration order.
  static const std::vector<engine::Ref<MenuBase>>& menus() { return Menus(); }

  void ShowMenu(std::string_view name);
  void HideMenu(std::string_view name);
  // The newest registered menu of that object name, or none.
  MenuBase* GetMenu(std::string_view name);

  // The newest registered menu whose type is exactly T (a subclass does not match), or none.
  template <class T>
  T* GetMenu() {
    return static_cast<T*>(FindNewest([](MenuBase* m) { return typeid(*m) == typeid(T); }));
  }
  template <class T>
  void ShowMenu() {
    if (T* menu = GetMenu<T>()) {
      Debug("Showing menu [", menu->gameObject()->name(), "].");
      menu->OnShow();
    } else {
      Debug("Unable to find menu of type [", TypeNameOf<T>(), "]. Cannot activate.");
    }
  }
  template <class T>
  void HideMenu() {
    if (T* menu = GetMenu<T>()) {
      Debug("Hiding menu [", menu->gameObject()->name(), "].");
      menu->OnHide();
    } else {
      Debug("Unable to find menu of type [", TypeNameOf<T>(), "]. Cannot deactivate.");
    }
  }

  // Sets hasOpenedStartingMenu when every starting menu is registered and visible.
  void CheckStartingMenusAreOpen();
  bool HasDoneStartingMenus() const { return hasOpenedStartingMenu; }

  // Object names of the menus to open at start, in order (scene data).
  std::vector<std::string> startingMenus;
  bool hasOpenedStartingMenu = false;
  engine::Ref<engine::Camera> UICamera;

 protected:
  void Awake() override;
  void Init() override;

 private:
  static std::vector<engine::Ref<MenuBase>>& Menus();
  // The pieces joined after the prefix, in the log's kept storage, only when debugging.
  template <class... Parts>
  static void Debug(const Parts&... parts) {
    if (DO_DEBUG) LogUtil::NoticeJoined(LOG_PREFIX, parts...);
  }
  // Walks the registry newest first, dropping entries of destroyed menus as it meets them, and
  // stops at the first match.
  template <class Match>
  static MenuBase* FindNewest(Match match) {
    auto& list = Menus();
    for (size_t i = list.size(); i-- > 0;) {
      if (!list[i].IsAlive()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      MenuBase* m = list[i].get();
      if (match(m)) return m;
    }
    return nullptr;
  }
  bool IsStartingMenu(const std::string& name) const;
};
