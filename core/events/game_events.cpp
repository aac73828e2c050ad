/*
 * Turns each start-up milestone into a log line followed by a raise, so the log shows the
 * milestone before anything its handlers write.
 */
#include "core/events/game_events.h"

#include "core/game_status.h"
#include "core/log_util.h"

void GameEvents::GameLoaded() {
  LogUtil::Event("GameLoaded");
  GameLoadedEvent.Raise();
}

void GameEvents::PreIntroStarted() {
  LogUtil::Event("PreIntroStarted");
  PreIntroStartedEvent.Raise();
}

void GameEvents::PreIntroFinished() {
  LogUtil::Event("PreIntroFinished");
  PreIntroFinishedEvent.Raise();
}

void GameEvents::IntroStarted() {
  LogUtil::Event("IntroStarted");
  IntroStartedEvent.Raise();
}

void GameEvents::GameStarted() {
  LogUtil::Event("GameStarted");
  // SceneChangeButton drops taps for as long as GameStatus reports the game as not started.
  GameStatus::GetInstance().SetGameStarted();
  GameStartedEvent.Raise();
}

void GameEvents::SetGlobalSceneReady() {
  LogUtil::Event("SetGlobalSceneReady");
  GlobalSceneReady.Raise();
}
