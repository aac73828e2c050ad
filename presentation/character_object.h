// The component that marks the character's rig: its body and head state machines and the
// joints that can carry props. Creating one makes it the current rig of CharacterAnimGlobals;
// destroying the current one empties the registry.
#pragma once

#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "presentation/character_anim_globals.h"

class CharacterObject : public engine::Component {
 public:
  // --- Editor data
  engine::Ref<engine::Animator> CharAnimator;  // the body
  engine::Ref<engine::Animator> HeadAnimator;  // mirrors the body's parameters
  // At most one entry per joint type is used: the first.
  std::vector<CharacterAnimationGlobals::ConnectionLocation> ConnectionLocations;
  bool shouldBeActiveOnAwake = true;

  // Hides or shows the model: every child of the rig's root; the root and its components stay.
  void TurnOff();
  void TurnOn();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetChildrenActive(bool active);
};
