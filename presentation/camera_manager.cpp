#include "presentation/camera_manager.h"

void CameraManager::TransitionCamera(const std::string& transitionId, bool doReverse,
                                     std::function<void()> /*onComplete*/,
                                     const std::string& cameraId) {
  // No transitions are registered yet, so none runs and the callback is not called.
  lastTransitionId = transitionId;
  lastDoReverse = doReverse;
  lastCameraId = cameraId;
  ++numTransitionsRequested;
}
