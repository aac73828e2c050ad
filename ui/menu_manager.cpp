/*
 * Keeps the list of menus, hides each one as it joins and opens the configured starting menus.
 * Menus can register before a registry instance exists; Init later hides whatever is listed and
 * shows the starting ones. Once an instance exists, a late starting menu is opened on registration
 * until all of them have been seen open together.
 */
#include "ui/menu_manager.h"

#include <algorithm>

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/world.h"

std::vector<engine::Ref<MenuBase>>& MenuManager::Menus() {
  static std::vector<engine::Ref<MenuBase>> list;
  // The registry belongs to one run.
  static const bool hooked = (engine::World::AddResetHook([] { list.clear(); }), true);
  (void)hooked;
  return list;
}

void MenuManager::RegisterMenu(engine::GameObject* newMenu) {
  if (!newMenu) return;
  auto& list = Menus();
  for (const auto& entry : list) {
    MenuBase* m = entry.get();
    // A repeat registration leaves the menu as it is, so one already on screen is not hidden
    // again.
    if (m && m->gameObject() == newMenu) {
      Debug("Menu [", newMenu->name(), "] is already registered.");
      return;
    }
  }
  MenuBase* menu = newMenu->GetComponent<MenuBase>();
  if (!menu) {
    Debug("Menu [", newMenu->name(), "] does not have a MenuBase script! Not registering menu.");
    return;
  }
  // Every menu starts hidden, whatever its own hide step does.
  menu->OnHide();
  if (!newMenu->IsDestroying()) newMenu->SetActive(false);
  list.emplace_back(menu);
  Debug("Menu [", newMenu->name(), "] registered.");
  if (Exists()) {
    MenuManager* registry = Instance();
    // With starting menus A and B, registering A shows it but the check stops at the absent B.
    // Registering B shows it too, and if A is still visible the flag is set; after that a newly
    // registered menu of either name stays hidden.
    if (!registry->hasOpenedStartingMenu && registry->IsStartingMenu(newMenu->name())) {
      menu->OnShow();
      registry->CheckStartingMenusAreOpen();
    }
  }
}

bool MenuManager::IsStartingMenu(const std::string& name) const {
  return std::find(startingMenus.begin(), startingMenus.end(), name) != startingMenus.end();
}

MenuBase* MenuManager::GetMenu(std::string_view name) {
  return FindNewest([&name](MenuBase* m) { return m->gameObject()->name() == name; });
}

void MenuManager::ShowMenu(std::string_view name) {
  if (MenuBase* menu = GetMenu(name)) {
    Debug("Showing menu [", name, "].");
    menu->OnShow();
  } else {
    Debug("Unable to find menu [", name, "]. Cannot activate.");
  }
}

void MenuManager::HideMenu(std::string_view name) {
  if (MenuBase* menu = GetMenu(name)) {
    Debug("Hiding menu [", name, "].");
    menu->OnHide();
  } else {
    Debug("Unable to find menu [", name, "]. Cannot deactivate.");
  }
}

void MenuManager::CheckStartingMenusAreOpen() {
  for (const std::string& name : startingMenus) {
    MenuBase* menu = GetMenu(name);
    // One absent or hidden menu leaves the flag as it was; nothing here sets it back to false. An
    // empty list of names sets it at once.
    if (!menu || !menu->IsVisible()) return;
  }
  hasOpenedStartingMenu = true;
}

void MenuManager::Awake() {
  // A second registry hands its interface camera to the living one before it goes.
  if (Exists() && Instance() != this) {
    MenuManager* living = Instance();
    if (!living->UICamera && UICamera) living->UICamera = UICamera;
  }
  MonoSingleton<MenuManager>::Awake();
}

void MenuManager::Init() {
  engine::Transform* root = transform();
  // Children activated here wake and register themselves.
  std::vector<engine::Ref<engine::GameObject>> children;
  // Held as references in a separate list, because waking a child can run code that changes the
  // hierarchy or destroys a sibling.
  for (engine::Transform* child : root->children()) children.emplace_back(child->gameObject());
  for (const auto& child : children)
    if (engine::GameObject* go = child.get(); go && !go->activeInHierarchy()) go->SetActive(true);

  auto& list = Menus();
  for (MenuBase* menu : GetComponentsInChildren<MenuBase>(true)) list.emplace_back(menu);
  Debug("Found [", std::to_string(list.size()), "] menus as children.");

  // Iterates over a copy: a menu's hide step may register menus or search the registry, and either
  // can resize the list.
  std::vector<engine::Ref<MenuBase>> snapshot = list;
  for (const auto& entry : snapshot) {
    MenuBase* menu = entry.get();
    if (!menu) continue;
    menu->OnHide();
    if (engine::GameObject* go = menu->gameObject(); go && !go->IsDestroying())
      go->SetActive(false);
  }
  std::vector<std::string> starting = startingMenus;
  // Runs after the hiding pass, which would otherwise close these again. They open in the
  // configured order, and a name with no registered menu is only logged.
  for (const std::string& name : starting) ShowMenu(name);
  CheckStartingMenusAreOpen();
}
