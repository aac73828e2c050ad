#include "activities/level_menu_progress.h"

#include "core/events/event_manager.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"

void LevelMenuProgress::Awake() { ResetProgress(); }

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

void LevelMenuProgress::SetFill(float value) {
  fill_ = value;
  if (engine::Image* bar = progressBar.get()) bar->fillAmount = value;
}

void LevelMenuProgress::ResetProgress() {
  totalTasks = 0;
  tasksCompleted = 0;
  StopAllCoroutines();
  SetFill(0.f);
}

void LevelMenuProgress::OnProgressRefresh(const std::string&, int, int tasks) {
  ResetProgress();
  totalTasks = tasks;
}

void LevelMenuProgress::OnTaskCompleted(const std::string&, Task*, int) {
  ++tasksCompleted;
  if (totalTasks > 0) UpdateBar();
}

void LevelMenuProgress::SetProgress(int progress) {
  tasksCompleted = progress;
  UpdateBar();
}

void LevelMenuProgress::UpdateBar() {
  if (totalTasks <= 0) return;
  const float target = static_cast<float>(tasksCompleted) / static_cast<float>(totalTasks);
  // Routines run only on an active object; an inactive bar takes its value at once.
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    SetFill(target);
    return;
  }
  StopAllCoroutines();
  // The routine is this component's own and stops when it is disabled or destroyed, so the
  // plain pointer is never called stale, and it fits the callback's inline storage.
  MonobehavioursExtensions::Interpolate<float>(
      this, ANIM_DURATION, [this](float value, bool) { SetFill(value); }, fill_, target,
      Interpolator::Smooth);
}
