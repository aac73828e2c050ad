// Holds an object's "play" bool while its animation should play. With doChangeEnabled the state
// machine runs only around a play: switched on just after Play, and off shortly after Stop, so
// it can leave its playing state first.
#pragma once

#include "engine/routine.h"
#include "presentation/base_trigger_animator.h"

class SimpleTriggerAnimator : public BaseTriggerAnimator {
 public:
  bool doChangeEnabled = false;  // editor data

  void Play();
  void Stop();

 private:
  // Switches the state machine after the end of the second frame from now.
  engine::Routine SetAnimatorEnabledLater(bool enabled);
  void ChangeEnabledLater(bool enabled);
};
