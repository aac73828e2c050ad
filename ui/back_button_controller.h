// Keeps its own object invisible: on creation and at every scene change its renderers,
// colliders, images and labels are switched off, the object itself staying active.
#pragma once

#include <string>

#include "engine/component.h"

class BackButtonController : public engine::Component {
 public:
  void OnSceneChange(const std::string& sceneName);
  void OnCurtainsOpened();
  void OnActivityReady(const std::string& activityName);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
