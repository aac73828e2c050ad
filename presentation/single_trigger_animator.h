// Fires an object's "play" trigger: one canned animation per call.
#pragma once

#include "presentation/base_trigger_animator.h"

class SingleTriggerAnimator : public BaseTriggerAnimator {
 public:
  void Play() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(PLAY_KEY);
  }
};
