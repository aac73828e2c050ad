// The level menu's progress bar: reset by progress-refresh (every level the telling-time activity
// starts), raised by every completed task and set by a level that restarts or drops a sublevel;
// the bar's fill follows in a short animation. Its creation hook replaces the singleton's.
#pragma once

#include <string>

#include "core/mono_singleton.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class Task;

class LevelMenuProgress : public MonoSingleton<LevelMenuProgress> {
 public:
  static constexpr float ANIM_DURATION = 0.3f;

  engine::Ref<engine::Image> progressBar;  // editor data
  int totalTasks = 0;
  int tasksCompleted = 0;

  void ResetProgress();
  void OnProgressRefresh(const std::string& activityType, int level, int tasks);
  void OnTaskCompleted(const std::string& activityType, Task* task, int coins);
  void SetProgress(int progress);
  void UpdateBar();
  // The bar's fill, 0 to 1.
  float Fill() const { return fill_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetFill(float value);
  float fill_ = 0.f;
};
