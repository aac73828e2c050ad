// Base of every playable activity: a component on the activity's scene object, spawned when its
// name is requested, registered while it lives, running numbered levels made from level
// templates and counting finished tasks.
#pragma once

#include <string>
#include <vector>

#include "activities/activity_type_field.h"
#include "activities/level.h"
#include "core/list_extensions.h"
#include "engine/component.h"
#include "engine/object.h"

class Task;

class Activity : public engine::Component {
 public:
  // --- Editor data
  std::vector<LevelTemplate> levels;
  std::vector<KeyWeightAndCooldown> activitySpecificResponses;
  std::string backgroundMusicName;
  float backgroundMusicVolume = 1.f;

  // --- Run time
  engine::Ref<ActivityTypeField> activityTypeField;
  int nextLevelNumber = 0;
  engine::Ref<Level> currentLevel;
  int numTasksCompleted = 0;
  bool hasBeenDestroyed = false;
  bool isPaused = false;

  // The activity name, from the name component on the activity's object.
  std::string ActivityTypeName() const;
  // The running level's number, else the next level number minus one.
  int CurrentLevelNumber() const;

  // --- Overridable steps
  virtual void PlayTutorial() {}
  virtual void OnActivityStart() {}
  virtual void OnActivityFinish() {}
  virtual void Pause() { isPaused = true; }
  virtual void UnPause() { isPaused = false; }
  virtual Level* StartNextLevel();
  virtual void CelebrateEvent();
  virtual void StartTutorialEvent(Level* level);
  virtual int GetNumTasks() const { return 1; }

  // Shows the main HUD, then the activity's start step.
  void StartActivity();
  // Spawns the template with that number as the current level; none when there is none.
  Level* StartLevelByNumber(int levelNumber);
  Level* GetCurrentLevel() const { return currentLevel.get(); }
  std::vector<LevelTemplate>& GetLevelsList() { return levels; }
  Level* GetLevelFromTask(const Task* task) const;
  int GetNumTasksCompleted() const { return numTasksCompleted; }
  // For activities without levels: raises task-completed with no task.
  void TaskCompleted(int coinsEarned);
  void WrongAnswer();
  // The one-time teardown, then the activity's object is destroyed.
  void DestroyActivity();

  // The level number that follows n among L templates: after the last comes 1, never 0.
  static int NextLevelNumberAfter(int n, int templateCount);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // Ends of the enable and disable hooks, and the end of a level's celebration (with the level
  // it names, which is usually gone by then and reads none).
  virtual void OnEnableHook() {}
  virtual void OnDisableHook() {}
  virtual void OnLevelCompletedHook(Level* level) { (void)level; }

 private:
  void Teardown();
  void LookUpTypeField();
  void OnLevelCompletedEvent(const std::string& activity, Level* level, int coins, int stars);
  void OnLevelCelebrationComplete(const std::string& activity, Level* level, int coins, int stars);
  void OnTaskCompletedEvent(const std::string& activity, Task* task, int coins);
};
