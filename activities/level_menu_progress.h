// The level menu's progress bar. For now the counts it shows: reset by progress-refresh, raised
// by every completed task, set by a level that restarts or drops a sublevel.
#pragma once

#include <string>

#include "core/mono_singleton.h"

class Task;

class LevelMenuProgress : public MonoSingleton<LevelMenuProgress> {
 public:
  static constexpr float ANIM_DURATION = 0.3f;

  int totalTasks = 0;
  int tasksCompleted = 0;

  void ResetProgress();
  void OnProgressRefresh(const std::string& activityType, int level, int tasks);
  void OnTaskCompleted(const std::string& activityType, Task* task, int coins);
  void SetProgress(int progress);
  // The share of the level done, 0 to 1 (the bar's fill); 0 without tasks.
  float Fill() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
