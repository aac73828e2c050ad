/*
 * Keeps the one process-wide game record and logs each request to change or restore the state.
 * Scene and state each remember a single earlier value, not a history.
 */
#include "core/game_status.h"

#include "engine/log.h"
#include "engine/world.h"

GameStatus& GameStatus::GetInstance() {
  static GameStatus instance;
  // The hook is added once, on the first call. It assigns into the same object, so references
  // handed out earlier stay valid.
  static const bool reset = (engine::World::AddResetHook([] { instance = GameStatus{}; }), true);
  (void)reset;
  return instance;
}

void GameStatus::SetCurrentScene(const std::string& value) {
  previousScene_ = currentScene_;
  currentScene_ = value;
}

void GameStatus::SetPreviousScene(const std::string& value) { previousScene_ = value; }

void GameStatus::SetInSceneTransition(bool value) { inSceneTransition_ = value; }

void GameStatus::SetCurrentState(State state) {
  engine::Log::Notice(std::string("Setting State: ") + StateName(state));
  // Without this check, setting PAUSED twice would make PAUSED the previous state too, and
  // LoadPreviousState could no longer leave it.
  if (state == currentState_) return;
  previousState_ = currentState_;
  currentState_ = state;
}

void GameStatus::LoadPreviousState() {
  engine::Log::Notice(std::string("Retrieving previous State: ") + StateName(previousState_));
  // previousState_ is kept, so a second call in a row changes nothing more.
  if (previousState_ != State::PAUSED) currentState_ = previousState_;
}

void GameStatus::SetGameStarted() {
  engine::Log::Notice("Start Game");
  gameStarted = true;
}

const char* GameStatus::StateName(State state) {
  switch (state) {
    case GameStatus::State::RESUMED:
      return "RESUMED";
    case GameStatus::State::PAUSED:
      return "PAUSED";
    case GameStatus::State::LOADING:
      return "LOADING";
    case GameStatus::State::FINISHED:
      return "FINISHED";
  }
  return "";
}
