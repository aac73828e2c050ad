// Marks a scene object for the pointer overlay: while the marker is enabled on an active object
// the overlay keeps an icon over it, telling how to play with the object.
#pragma once

#include "engine/component.h"

enum class EObjectInteractionType { TAP = 0, DRAG = 1, PRESS_AND_HOLD = 2, PRESS_AND_CHARGE = 3 };

class ObjectToPointTo : public engine::Component {
 public:
  using EObjectInteractionType = ::EObjectInteractionType;

  EObjectInteractionType interactionType = EObjectInteractionType::TAP;  // scene data

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
