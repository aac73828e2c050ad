// Components that put an object's animation state machine under the control of game code
// through one parameter named "play": a bool held while the animation plays (simple), or a
// trigger fired once (single).
#pragma once

#include <string_view>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"

class BaseTriggerAnimator : public engine::Component {
 public:
  static constexpr const char* PLAY_KEY = "play";

  engine::Ref<engine::Animator> animator;  // on the same object, taken on creation

  // Length in seconds of the clip of that name among those the first layer plays now; 0 when
  // none matches.
  float Duration(std::string_view animationName) const;
  // Sum of the lengths of the clips the first layer plays now.
  float TotalDuration() const;

 protected:
  void Awake() override { animator = GetComponent<engine::Animator>(); }
};
