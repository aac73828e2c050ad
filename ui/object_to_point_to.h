// Marks a scene object for the pointer overlay, which points at it while the marker's object is
// active and the marker enabled. For now the marker and how to interact with its object.
#pragma once

#include "engine/component.h"

class ObjectToPointTo : public engine::Component {
 public:
  enum class EObjectInteractionType { TAP = 0, DRAG = 1, PRESS_AND_HOLD = 2, PRESS_AND_CHARGE = 3 };

  EObjectInteractionType interactionType = EObjectInteractionType::TAP;  // scene data
};
