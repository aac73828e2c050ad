/*
 * Keeps the enabled handlers in a stack and gives each Escape press to the top one alone. Handlers
 * enter and leave through their own OnEnable and OnDisable, so disabling the top one hands the key
 * to the one below.
 */
#include "core/back_button_manager.h"

#include <string>

#include "core/game_object_extensions.h"
#include "engine/input.h"
#include "engine/log.h"

void BackButtonManager::BackButtonBase::OnEnable() {
  if (BackButtonManager::Exists()) BackButtonManager::Instance()->Register(this);
}

void BackButtonManager::BackButtonBase::OnDisable() {
  if (BackButtonManager::Exists()) BackButtonManager::Instance()->Remove(this);
}

void BackButtonManager::Register(BackButtonBase* backButton) {
  engine::Log::Notice("BackButtonManager - Registering back button: " +
                      GameObjectExtensions::GetPath(backButton->gameObject()));
  backButtons_.emplace_back(backButton);
}

void BackButtonManager::Remove(BackButtonBase* backButton) {
  engine::Log::Notice("BackButtonManager - Unregistering back button: " +
                      GameObjectExtensions::GetPath(backButton->gameObject()));
  // Searches the whole stack, since handlers may be disabled in any order, not just from the top.
  for (auto it = backButtons_.begin(); it != backButtons_.end(); ++it) {
    if (it->get() == backButton) {
      backButtons_.erase(it);
      return;
    }
  }
}

void BackButtonManager::Update() {
  // Handlers destroyed without being disabled first leave no trace in the stack.
  while (!backButtons_.empty() && !backButtons_.back()) backButtons_.pop_back();
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || backButtons_.empty()) return;
  // A copy, not a reference into the vector: OnBackPressed may disable the handler, which erases
  // its entry during the call.
  engine::Ref<BackButtonBase> top = backButtons_.back();
  engine::Log::Notice("BackButtonManager - On back pressed called for: " +
                      GameObjectExtensions::GetPath(top->gameObject()));
  top->OnBackPressed();
}
