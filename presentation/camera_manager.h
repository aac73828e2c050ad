// The camera director: cameras, fixed poses, path transitions and sequences registered by object
// name. For now only the transition request, which remembers what was asked.
#pragma once

#include <functional>
#include <string>

#include "core/mono_singleton.h"

class CameraManager : public MonoSingleton<CameraManager> {
 public:
  // Flies camera `cameraId` along the named transition, backwards with `doReverse`.
  void TransitionCamera(const std::string& transitionId, bool doReverse,
                        std::function<void()> onComplete, const std::string& cameraId);

  std::string lastTransitionId;
  bool lastDoReverse = false;
  std::string lastCameraId;
  int numTransitionsRequested = 0;
};
