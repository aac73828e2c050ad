// Collects the number controls under a clock face; nothing more.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class ClockNumberControl;

class ClockSuccessFlow : public engine::Component {
 public:
  std::vector<engine::Ref<ClockNumberControl>> clockNumbers;

 protected:
  void Start() override;
};
