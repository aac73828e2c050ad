// Base of the tappable scene props: a tap does the prop's action (a sound by default), then the
// prop rests for its cool-down. For now a tap reaches it through the shared touch router, so the
// prop's object needs a collider; the props' own ray and layer come with their manager.
#pragma once

#include <string>

#include "engine/component.h"

class InteractiveObject : public engine::Component {
 public:
  // --- Editor data
  float cooldown = 1.f;          // seconds in which a second tap is ignored
  std::string audioIdToTrigger;  // played on a tap; empty: none

  // --- Run time
  // Seconds of the cool-down left. Read only: a tap sets it and wakes the count-down.
  float cooldownTimer = 0.f;

  // The cool-down-gated tap.
  void OnInteractedWith();
  // What a tap does.
  virtual void TriggerInteration();

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;
};
