// The scene-change sequencer. For now only its one request, so that the scene-change buttons
// can ask for a change; the steps of a change come with the sequencer itself.
#pragma once

#include <string>

#include "core/mono_singleton.h"

class SceneTransitionManager : public MonoSingleton<SceneTransitionManager> {
 public:
  void ChangeScene(const std::string& newSceneName);
};
