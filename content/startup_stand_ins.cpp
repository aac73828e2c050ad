/*
 * Takes the start-up steps by calling the shared managers and event hubs. Three of the components
 * act once, from Start; StartScreenAutoPlay instead polls each frame for the start screen.
 * Managers are called only if they exist.
 */
#include "content/startup_stand_ins.h"

#include "activities/activity.h"
#include "activities/activity_manager.h"
#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/globals.h"
#include "presentation/audio_manager.h"
#include "presentation/character_movement_manager.h"
#include "ui/activity_start_screen.h"
#include "ui/menu_manager.h"

void GameStartOnLanding::Start() {
  GameEvents& events = EventManager::GameEvents();
  // Readiness goes first, so listeners of GameStarted run after the scene has been reported ready.
  events.SetGlobalSceneReady();
  events.GameStarted();
}

void ActivityRequestOnStart::Start() {
  EventManager::ActivityEvents().RequestActivity(activityType);
}

void WalkableAreasOnStart::Start() {
  if (CharacterMovementManager::Exists())
    CharacterMovementManager::Instance()->SetWalkableNavMeshLayers(navMeshWalkableLayers);
}

void StartScreenAutoPlay::Update() {
  if (ActivityStartScreen::IsShown()) PressPlay();
}

void StartScreenAutoPlay::PressPlay() {
  if (MenuManager::Exists()) MenuManager::Instance()->HideMenu(Globals::MENU_ACTIVITY_START);
  // With no last activity nothing begins here, yet the screen is still asked to hide and the start
  // sound still plays.
  if (ActivityManager::Exists()) {
    if (Activity* activity = ActivityManager::Instance()->GetLastActivity()) {
      if (Level* level = activity->GetCurrentLevel()) {
        level->OnReadyForTutorial();
      } else {
        activity->StartActivity();
      }
    }
  }
  if (AudioManager::Exists()) AudioManager::Instance()->PlaySfx(Globals::START_LEVEL_AUDIO_ID);
}
