// The start-up behaviour in the global scene: takes the game state, registers the features'
// debug pages, loads the shared scenes and the first content scene, and turns the
// application's focus, pause and quit notifications into game states.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/scene.h"

class GameStatus;

class GlobalManager : public engine::Component {
 public:
  // Loads the scene additively unless it is loaded and records it as the current scene.
  void OnStart(const std::string& initialScene);
  // Completion of that load: the current scene becomes the active scene.
  void LoadSceneCompleted(engine::AsyncOperation& asyncOperation);
  void GamePaused(bool paused);
  void AddDebugMenus();

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  GameStatus* gameStatus = nullptr;
};
