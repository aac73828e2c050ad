#include "activities/level_menu_progress.h"

#include "core/events/event_manager.h"

void LevelMenuProgress::OnEnable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.RefreshProgressEvent.Add(this, &LevelMenuProgress::OnProgressRefresh);
  ev.TaskCompletedEvent.Add(this, &LevelMenuProgress::OnTaskCompleted);
}

void LevelMenuProgress::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.RefreshProgressEvent.Remove(this, &LevelMenuProgress::OnProgressRefresh);
  ev.TaskCompletedEvent.Remove(this, &LevelMenuProgress::OnTaskCompleted);
}

void LevelMenuProgress::ResetProgress() {
  totalTasks = 0;
  tasksCompleted = 0;
}

void LevelMenuProgress::OnProgressRefresh(const std::string&, int, int tasks) {
  ResetProgress();
  totalTasks = tasks;
}

void LevelMenuProgress::OnTaskCompleted(const std::string&, Task*, int) { ++tasksCompleted; }

void LevelMenuProgress::SetProgress(int progress) { tasksCompleted = progress; }

float LevelMenuProgress::Fill() const {
  return totalTasks > 0 ? static_cast<float>(tasksCompleted) / static_cast<float>(totalTasks) : 0.f;
}
