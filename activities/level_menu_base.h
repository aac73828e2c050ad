// Base of the level menu's parts that show their children only while an activity with several
// levels is ready: any activity request or scene change hides them, the readiness of such an
// activity shows them again. Its creation hook replaces the singleton's (the instance is found
// on first use).
#pragma once

#include <string>

#include "activities/activity_config.h"
#include "core/events/event_manager.h"
#include "core/mono_singleton.h"
#include "engine/gameobject.h"

template <class T>
class LevelMenuBase : public MonoSingleton<T> {
 public:
  virtual void OnSceneChange(const std::string& sceneName) {
    (void)sceneName;
    SetChildVisibility(false);
  }
  virtual void OnActivityReady(const std::string& activityType) {
    SetChildVisibility(ActivityConfig::IsMultipleLevelActivity(activityType));
  }
  void SetChildVisibility(bool visible) {
    engine::GameObject* go = this->gameObject();
    if (!go) return;
    for (engine::Transform* child : go->transform()->children())
      if (child && child->gameObject()) child->gameObject()->SetActive(visible);
  }

 protected:
  virtual void AwakeHook() = 0;
  virtual void OnEnableHook() = 0;
  virtual void OnDisableHook() = 0;

  void Awake() override {
    SetChildVisibility(false);
    AwakeHook();
  }
  void OnEnable() override {
    EventManager::SceneEvents().ChangeSceneEvent.Add(this, &LevelMenuBase::OnSceneChange);
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.RequestActivityEvent.Add(this, &LevelMenuBase::OnSceneChange);
    ev.ActivityReadyEvent.Add(this, &LevelMenuBase::OnActivityReady);
    OnEnableHook();
  }
  void OnDisable() override {
    EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &LevelMenuBase::OnSceneChange);
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.RequestActivityEvent.Remove(this, &LevelMenuBase::OnSceneChange);
    ev.ActivityReadyEvent.Remove(this, &LevelMenuBase::OnActivityReady);
    OnDisableHook();
  }
};
