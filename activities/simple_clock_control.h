// A decorative clock that runs by itself from the device's present time (UTC time of day).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class ClockHandControl;
class ClockNumberControl;

class SimpleClockControl : public engine::Component {
 public:
  std::vector<engine::Ref<ClockHandControl>> hands;
  std::vector<engine::Ref<ClockNumberControl>> numbers;  // kept, not used further
  double clockTime = 0.0;

  void SetClockToCurrentTime();

 protected:
  void Awake() override;
  void Update() override;
};
