/*
 * Drives a room's life from hub events. Scene ready shows the menus, runs OnSceneStart(), starts
 * the music and sets the intro timer; a scene change runs OnSceneFinish(), sets the outro timer
 * and hides the menus. The timers end in OnIntroPlayed() and OnOutroPlayed(), which announce the
 * intro's and the outro's end, and derived rooms override these hooks to add their own steps.
 */
#include "core/flow/scene_control.h"

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/log.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/character_movement_manager.h"
#include "ui/menu_manager.h"

void SceneControl::OnEnable() {
  EventManager::SceneEvents().ChangeSceneEvent.Add(this, &SceneControl::OnSceneChange);
  EventManager::SceneEvents().SceneReadyEvent.Add(this, &SceneControl::OnSceneReady);
  EventManager::ActivityEvents().LevelCompletedCelebrationCompleteEvent.Add(
      this, &SceneControl::OnLevelCelebrationsComplete);
  SetWalkableLayers();
}

void SceneControl::OnDisable() {
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &SceneControl::OnSceneChange);
  EventManager::SceneEvents().SceneReadyEvent.Remove(this, &SceneControl::OnSceneReady);
  EventManager::ActivityEvents().LevelCompletedCelebrationCompleteEvent.Remove(
      this, &SceneControl::OnLevelCelebrationsComplete);
}

// Called on enable and again at scene ready, so a movement manager that appears between the two
// still gets the room's layers.
void SceneControl::SetWalkableLayers() const {
  if (CharacterMovementManager::Exists())
    CharacterMovementManager::Instance()->SetWalkableNavMeshLayers(navMeshWalkableLayers);
}

void SceneControl::Start() {
  // While the splash scene is still loaded, this announcement is left to the landing steps of
  // DayNightSceneControl.
  if (!SceneUtils::IsSceneLoadedByName(Scenes::SplashScreen))
    EventManager::GameEvents().SetGlobalSceneReady();
  // Outside a transition the room announces scene ready itself, and OnSceneReady() then runs
  // inside this call. Derived Start() code that must come first has to stand before the base call.
  if (!GameStatus::GetInstance().InSceneTransition()) {
    engine::Log::Warning("No Scene transistion. Assuming direct load.");
    EventManager::SceneEvents().SceneReady();
  }
}

void SceneControl::OnSceneReady() {
  if (MenuManager::Exists()) {
    MenuManager* menus = MenuManager::Instance();
    for (const std::string& menu : sceneMenus)
      if (!menu.empty()) menus->ShowMenu(menu);
  }
  SetWalkableLayers();
  OnSceneStart();
  if (BackgroundMusic* music = BackgroundMusic::Instance()) {
    music->PlayNewBackgroundMusic(musicBG, musicDelay);
    music->SetBackgroundMusicVolume(bgMusicVolume);
  }
  Invoke("OnIntroPlayed", SceneIntroTime, [this] { OnIntroPlayed(); });
}

// The name is only logged: the room winds down whatever scene was asked for, its own included.
void SceneControl::OnSceneChange(const std::string& newSceneName) {
  engine::Log::Notice("OnSceneChange() called for " + newSceneName);
  OnSceneFinish();
  Invoke("OnOutroPlayed", SceneOutroTime, [this] { OnOutroPlayed(); });
  if (MenuManager::Exists()) {
    MenuManager* menus = MenuManager::Instance();
    // The same list that scene ready showed; empty entries are skipped both times.
    for (const std::string& menu : sceneMenus)
      if (!menu.empty()) menus->HideMenu(menu);
  }
}

void SceneControl::OnIntroPlayed() { EventManager::SceneEvents().IntroFinished(); }

void SceneControl::OnOutroPlayed() { EventManager::SceneEvents().OutroFinished(); }

void SceneControl::OnLevelCelebrationsComplete(const std::string&, Level*, int, int) {
  // A room without music leaves the mixer alone. Otherwise the background group goes to the room's
  // own volume, for example the 0.6 that ClockworkSceneControl sets in its constructor.
  if (musicBG.empty() || !AudioManager::Exists()) return;
  AudioManager::Instance()->ChangeMixerGroupVolumeDecimal(Globals::MIXER_ID_BACKGROUND,
                                                          bgMusicVolume, false);
}
