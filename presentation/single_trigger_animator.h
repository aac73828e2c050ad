// Drives an object's animation state machine through its one "play" trigger.
#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"

class BaseTriggerAnimator : public engine::Component {
 public:
  static constexpr const char* PLAY_KEY = "play";

  engine::Ref<engine::Animator> animator;

 protected:
  void Awake() override { animator = GetComponent<engine::Animator>(); }
};

class SingleTriggerAnimator : public BaseTriggerAnimator {
 public:
  // Fires the trigger "play".
  void Play() {
    if (engine::Animator* a = animator.get()) a->SetTrigger(PLAY_KEY);
  }
};
