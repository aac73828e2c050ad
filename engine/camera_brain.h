// Virtual cameras and the brain that follows them. A virtual camera is a pose (its object's
// transform) and a lens; the brain on a camera's object poses that camera like the live virtual
// camera (the enabled one of highest priority; the first in hierarchy order on a tie) after every
// frame's updates. Switch the brain off and the camera is left to whoever moves it.
#pragma once

#include "engine/component.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.f;  // vertical, degrees

 protected:
  bool TakesPartInFrames() const override { return false; }
};

class CameraBrain : public Component {
 public:
  // The virtual camera the brain follows now, or none.
  static VirtualCamera* LiveVirtualCamera();

 protected:
  void LateUpdate() override;
};

}  // namespace engine
