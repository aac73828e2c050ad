// The coin bursts and the streak pop-up are drawn by the interface layer; the coin services here
// reach them through these bases, which the interface's components derive from.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

// A burst of coins that flies to its goal: from where it was last put, or from a point.
class CoinBurst : public engine::Component {
 public:
  virtual void Burst() = 0;
  virtual void Burst(engine::Vector3 pos) = 0;
};

// Shows the streak multiplier after a task is paid.
class StreakPopUp : public engine::Component {
 public:
  virtual void PopMultiplier(int multiplier) = 0;
};
