// Base of a numbered level of an activity: a component on a level template object that the
// activity spawns. It holds the coins, the wrong-answer counts the stars come from, and the
// announcements on the activity hub.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/level_item.h"
#include "core/list_extensions.h"
#include "engine/component.h"
#include "engine/world.h"

class Task;

class Level : public engine::Component {
 public:
  int levelNumber = 0;  // the level's number within its activity; 0 is telling-time free play
  int coinsPerTask = 10;
  int coinsOnLevelComplete = 50;
  std::vector<KeyWeightAndCooldown> levelSpecificResponses;
  int totalWrongAnswers = 0;  // over the whole level; the stars come from it
  std::string ActivityName;   // set by the activity that spawns the level

  // Wrong answers on the current task. Raising it above a positive value reports one wrong
  // answer to analytics; any write stores the value.
  int WrongAnswers() const { return wrongAnswers; }
  void SetWrongAnswers(int value);

  // "{activity}_Lvl{n}_Stars", n without leading zeros.
  std::string StarSaveKey() const { return GetStarsSaveKey(ActivityName, levelNumber); }
  int CurrentStars() const;
  static std::string GetStarsSaveKey(const std::string& activityName, int levelNumber);
  static int GetStars(const std::string& activityName, int levelNumber);
  // Stars from w wrong answers: 0 -> 3, 1 -> 2, 2 or 3 -> 1, more -> 0.
  static int StarsForWrongAnswers(int wrongAnswerCount);

  // --- Overridable steps
  // The level begins: HUD, level-started, OnStartHook, then the tutorial request (whose end
  // starts the first task, possibly before the request returns). Play on the start screen
  // calls it.
  virtual void OnReadyForTutorial();
  virtual void GenerateTasks() {}
  virtual void OnEndTutorial(const std::string& activity, Level* level);
  virtual void OnLevelCelebrationsComplete(const std::string& activity, Level* lvl, int coinsEarned,
                                           int starsEarned);
  virtual bool IsTaskForThisLevel(const Task* task) const;

  // --- Announcements (all under ActivityName)
  void TaskCompletedEvent(Task* task, int coinsEarned);
  void NextTaskEvent(Task* task);
  void CelebrateEvent();
  // Level-completed with this level, its completion coins and the stars; then the level's
  // object is destroyed.
  void LevelCompleted();
  int GetStars() const { return StarsForWrongAnswers(totalWrongAnswers); }
  void OnSublevelDowngrade();
  // Any level selection ends this level.
  void OnLevelSelected(const LevelItem& levelItem);

  // --- One level at a time
  // Ends this level for good: its tutorial, when one still plays for it, is ended, its delayed
  // calls and routines are dropped, and its object goes at the end of the frame. Starting
  // another level, a selection and the level's completion all end it.
  void EndLevel();
  // Neither ended nor being destroyed: only a live level takes tutorial ends, answers and
  // celebration ends.
  bool IsLive() const { return !hasEnded_ && !IsDestroying(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // A kind's own part of the step of the same name, run inside the base step.
  virtual void OnEnableHook() {}
  virtual void OnDisableHook() {}
  virtual void OnStartHook() {}
  virtual void OnDestroyHook() {}
  // A kind's own part of EndLevel, before the level's object is destroyed.
  virtual void OnEndLevelHook() {}

  // Asks for this level's tutorial; its end then starts the level's play.
  void RequestOwnTutorial();

  int wrongAnswers = 0;

 private:
  // Event handlers reach the overridable steps through these; a tutorial end counts only for
  // the live level it names.
  void HandleEndTutorial(const std::string& activity, Level* level);
  void HandleCelebrationsComplete(const std::string& activity, Level* lvl, int coins, int stars);

  bool hasEnded_ = false;
  bool awaitingTutorialEnd_ = false;  // its tutorial was asked for and has not ended
};

// A level template: the factory of the level's object, with the values the activity reads
// before spawning it (its number and whether it is enabled). Make it with MakeLevelTemplate so
// that the numbers agree.
struct LevelTemplate {
  engine::Template prefab;
  int levelNumber = 0;
  bool isLevelEnabled = true;
};

// A template whose object "name" carries an L with that number; `configure` sets its editor
// values before its creation hook runs.
template <class L>
LevelTemplate MakeLevelTemplate(std::string name, int number,
                                std::function<void(L&)> configure = {}, bool enabled = true) {
  LevelTemplate t;
  t.levelNumber = number;
  t.isLevelEnabled = enabled;
  t.prefab.name = std::move(name);
  t.prefab.build = [number, enabled, configure](engine::GameObject& root) {
    L* level = root.AddComponent<L>();
    level->levelNumber = number;
    if constexpr (requires { level->isLevelEnabled = enabled; }) level->isLevelEnabled = enabled;
    if (configure) configure(*level);
  };
  return t;
}
