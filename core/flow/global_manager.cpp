/*
 * Boots the game from the global scene and mirrors the application's focus, pause and quit into
 * GameStatus. Awake() takes the status pointer and registers the debug pages; Start() launches the
 * shared scenes and the telling-time scene without waiting for them. When the content scene has
 * loaded, its completion callback makes the current scene the active one.
 */
#include "core/flow/global_manager.h"

#include <memory>

#include "activities/clockwork_activity.h"
#include "activities/telling_time_activity.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "diagnostics/player_status_debug_menu.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/scene.h"
#include "engine/text_format.h"
#include "minigames/relativity_sequence_activity.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"

void GlobalManager::Awake() {
  // Until this is set, GamePaused() and OnApplicationQuit() do nothing.
  gameStatus = &GameStatus::GetInstance();
  AddDebugMenus();
}

void GlobalManager::Start() {
  if (!SceneUtils::AreAllSharedScenesLoaded()) {
    // Side by side; nobody waits for them.
    for (const std::string& name : SceneUtils::GetSharedSceneNames())
      if (!SceneUtils::IsSceneLoadedByName(name))
        engine::SceneManager::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
  }
  OnStart(Scenes::TellingTime);
}

void GlobalManager::OnStart(const std::string& initialScene) {
  if (!SceneUtils::IsSceneLoadedByName(initialScene)) {
    // The load can outlast this component, so the callback holds a Ref and checks it instead of
    // capturing a raw pointer.
    engine::Ref<GlobalManager> self(this);
    engine::SceneManager::LoadSceneAsync(initialScene, engine::LoadSceneMode::Additive,
                                         [self](engine::AsyncOperation& op) {
                                           if (GlobalManager* m = self.get())
                                             m->LoadSceneCompleted(op);
                                         });
  }
  // LoadSceneCompleted() finds the scene by this name, so it must be recorded before the load
  // completes. A scene that was already loaded gets no callback, and the active scene is then left
  // as it is.
  GameStatus::GetInstance().SetCurrentScene(initialScene);
}

void GlobalManager::LoadSceneCompleted(engine::AsyncOperation& asyncOperation) {
  (void)asyncOperation;
  // Reads the name at completion, so if the current scene has changed since the request, the newer
  // one is looked up.
  engine::SceneManager::SetActiveScene(
      engine::SceneManager::GetSceneByName(GameStatus::GetInstance().CurrentScene()));
}

// The sense is inverted: hasFocus false becomes paused true.
void GlobalManager::OnApplicationFocus(bool hasFocus) { GamePaused(!hasFocus); }

void GlobalManager::OnApplicationPause(bool paused) { GamePaused(paused); }

void GlobalManager::GamePaused(bool paused) {
  if (!gameStatus) return;
  if (paused) {
    gameStatus->SetCurrentState(GameStatus::State::PAUSED);
  } else {
    // A resume asks GameStatus for its previous state instead of naming a fixed one here.
    gameStatus->LoadPreviousState();
  }
}

void GlobalManager::OnApplicationQuit() {
  if (gameStatus) gameStatus->SetCurrentState(GameStatus::State::FINISHED);
}

void GlobalManager::AddDebugMenus() {
  auto general = std::make_shared<VTDebugMenu>("General");
  // The text comes from a function, not a stored string, so a refresh can show the current value
  // of both switches.
  general->AddInfoTextFunction(
      [] {
        const std::string& r = VTDebugMenu::TEXT_RETURN;
        return std::string("Quorin NavMesh movement enabled: ") +
               engine::FormatBool(CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT) + r +
               "Quorin 8-way movement enabled: " +
               engine::FormatBool(CharacterMovementManager::ENABLE_8_WAY_MOVEMENT) + r;
      },
      false);
  // The buttons are handed to the menu, so a shared pointer back to it in their callbacks could
  // form an ownership cycle. The weak one lets the menu be destroyed.
  std::weak_ptr<VTDebugMenu> weak = general;
  general->AddButton(std::make_shared<VTDebugMenuButton>("Toggle NavMesh\nMovement", [weak] {
    CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT =
        !CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT;
    // Comes after the flip so that the text shows the new value. If the menu is gone, the flip
    // still stands and only the refresh is skipped.
    if (auto p = weak.lock()) p->RefreshText();
  }));
  general->AddButton(std::make_shared<VTDebugMenuButton>("Toggle 8-way\nMovement", [weak] {
    CharacterMovementManager::ENABLE_8_WAY_MOVEMENT =
        !CharacterMovementManager::ENABLE_8_WAY_MOVEMENT;
    if (auto p = weak.lock()) p->RefreshText();
  }));
  // Registered once its text and buttons are in place; the features then add their own pages.
  VTDebugMenuManager::RegisterRootDebugMenu(general);

  PlayerStatusDebugMenu::AddDebugMenu();
  TellingTimeActivity::AddDebugMenu();
  ClockworkActivity::AddDebugMenu();
  OutfitManager::AddDebugMenu();
  RelativitySequenceActivity::AddDebugMenu();
}
