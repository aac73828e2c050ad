// The activity name of the object that carries it: an activity's template and the parent that
// spawns it each carry one, with equal names.
#pragma once

#include <string>

#include "engine/component.h"

class ActivityTypeField : public engine::Component {
 public:
  ActivityTypeField() = default;
  explicit ActivityTypeField(std::string type) : activityType(std::move(type)) {}

  std::string activityType;  // editor data

 protected:
  bool TakesPartInFrames() const override { return false; }
};
