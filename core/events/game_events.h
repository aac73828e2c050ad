// Start-up milestones, none with arguments.
#pragma once

#include "core/events/hub_event.h"

class GameEvents {
 public:
  HubEvent<> GameLoadedEvent;
  HubEvent<> PreIntroStartedEvent;
  HubEvent<> PreIntroFinishedEvent;
  HubEvent<> IntroStartedEvent;
  HubEvent<> GameStartedEvent;
  HubEvent<> GlobalSceneReady;

  void GameLoaded();
  void PreIntroStarted();
  void PreIntroFinished();
  void IntroStarted();
  // Marks the game as started (GameStatus) before any handler runs.
  void GameStarted();
  void SetGlobalSceneReady();
};
