/*
 * Checks the single GameStatus object that holds the current and previous scene, the current and
 * previous state, and the flags for a scene transition and a started game. Each test makes its own
 * engine::World first, because a new world is what returns the object to its starting values.
 * State changes also write log lines, so the tests that compare text open a log capture before
 * they act.
 */
#include "core/game_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

using State = GameStatus::State;

TEST(GameStatus, StartsResumedWithoutScenesAndResetsWithEveryWorld) {
  {
    // The inner block dirties the scene, the state and both flags, then ends this world before the
    // next one is made. Without the changes, the checks below would pass even if nothing were
    // reset.
    engine::World world;
    GameStatus& s = GameStatus::GetInstance();
    s.SetCurrentScene("TellingTime");
    s.SetCurrentState(State::LOADING);
    s.SetInSceneTransition(true);
    s.SetGameStarted();
  }
  engine::World world;
  const GameStatus& s = GameStatus::GetInstance();
  EXPECT_EQ(s.CurrentScene(), "");
  EXPECT_EQ(s.PreviousScene(), "");
  EXPECT_FALSE(s.InSceneTransition());
  EXPECT_FALSE(s.GameStarted());
  EXPECT_EQ(s.CurrentState(), State::RESUMED);
  EXPECT_EQ(s.PreviousState(), State::RESUMED);
  // The accessor must hand out one and the same object, so a reference taken earlier stays
  // current.
  EXPECT_EQ(&s, &GameStatus::GetInstance());
}

TEST(GameStatus, SettingTheCurrentSceneMovesTheOldOneToPrevious) {
  engine::World world;
  GameStatus& s = GameStatus::GetInstance();
  s.SetCurrentScene("TellingTime");
  s.SetCurrentScene("Study");
  EXPECT_EQ(s.PreviousScene(), "TellingTime");
  EXPECT_EQ(s.CurrentScene(), "Study");
  // Setting the previous scene directly replaces that one value and leaves the current scene
  // alone.
  s.SetPreviousScene("Clockwork");
  EXPECT_EQ(s.PreviousScene(), "Clockwork");
  EXPECT_EQ(s.CurrentScene(), "Study");
}

// Each step: the call, then the expected current and previous state and the log line.
TEST(GameStatus, StateChangesFollowTheTable) {
  engine::World world;
  engine::ScopedLogCapture log;
  GameStatus& s = GameStatus::GetInstance();
  struct Step {
    bool restore;  // LoadPreviousState instead of SetCurrentState
    State set;
    State current, previous;
    std::string line;
  };
  // The steps run in order on one object, so each expectation depends on the rows before it;
  // inserting or moving a row changes the later ones.
  const std::vector<Step> steps = {
      {false, State::LOADING, State::LOADING, State::RESUMED, "Setting State: LOADING"},
      {false, State::RESUMED, State::RESUMED, State::LOADING, "Setting State: RESUMED"},
      {false, State::PAUSED, State::PAUSED, State::RESUMED, "Setting State: PAUSED"},
      // The same state again keeps the last different one as previous.
      {false, State::PAUSED, State::PAUSED, State::RESUMED, "Setting State: PAUSED"},
      {true, {}, State::RESUMED, State::RESUMED, "Retrieving previous State: RESUMED"},
      {false, State::PAUSED, State::PAUSED, State::RESUMED, "Setting State: PAUSED"},
      {false, State::FINISHED, State::FINISHED, State::PAUSED, "Setting State: FINISHED"},
      // A paused previous state is never restored.
      {true, {}, State::FINISHED, State::PAUSED, "Retrieving previous State: PAUSED"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& st = steps[i];
    // Dropping the earlier lines lets the comparison below demand exactly one line per call. Even
    // a repeated state or a refused restore must log.
    log->Clear();
    if (st.restore)
      s.LoadPreviousState();
    else
      s.SetCurrentState(st.set);
    EXPECT_EQ(s.CurrentState(), st.current) << "step " << i;
    EXPECT_EQ(s.PreviousState(), st.previous) << "step " << i;
    EXPECT_EQ(log->Texts(), std::vector<std::string>{st.line}) << "step " << i;
  }
}

TEST(GameStatus, SetGameStartedLogsStartGame) {
  engine::World world;
  engine::ScopedLogCapture log;
  GameStatus::GetInstance().SetGameStarted();
  EXPECT_TRUE(GameStatus::GetInstance().GameStarted());
  EXPECT_EQ(log->Texts(), std::vector<std::string>{"Start Game"});
}
