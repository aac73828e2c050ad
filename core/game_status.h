// Where the game is: current and previous scene, whether a scene change runs, whether the game
// has started, and the coarse game state. One process-wide record, fresh for every new world.
#pragma once

#include <string>

class GameStatus {
 public:
  enum class State { RESUMED = 0, PAUSED = 1, LOADING = 2, FINISHED = 3 };

  static GameStatus& GetInstance();

  const std::string& CurrentScene() const { return currentScene_; }
  const std::string& PreviousScene() const { return previousScene_; }
  bool InSceneTransition() const { return inSceneTransition_; }
  State CurrentState() const { return currentState_; }
  State PreviousState() const { return previousState_; }
  bool GameStarted() const { return gameStarted; }

  // The old current scene becomes the previous one.
  void SetCurrentScene(const std::string& value);
  void SetPreviousScene(const std::string& value);
  void SetInSceneTransition(bool value);
  // Logs "Setting State: <name>"; a change keeps the old state as the previous one.
  void SetCurrentState(State state);
  // Logs "Retrieving previous State: <name>"; restores it unless it is PAUSED.
  void LoadPreviousState();
  // Only the game-started raise calls this, before that event's handlers run.
  void SetGameStarted();

  // The member's name, as log lines show it: "RESUMED", "PAUSED", "LOADING", "FINISHED".
  static const char* StateName(State state);

 private:
  std::string currentScene_;
  std::string previousScene_;
  bool inSceneTransition_ = false;
  State currentState_ = State::RESUMED;
  State previousState_ = State::RESUMED;
  bool gameStarted = false;
};
