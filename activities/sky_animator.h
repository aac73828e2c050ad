// The night sky: its stars twinkle only while the shared clock shows a time inside the star
// window (both ends included; a window whose end hour is before its start hour passes midnight).
#pragma once

#include <vector>

#include "activities/written_values.h"
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"

class SkyAnimator : public engine::Component {
 public:
  static constexpr const char* PLAY_KEY = "play";

  // --- Editor data
  engine::Ref<engine::GameObject> starsParent;
  int starsFromHour = 0;
  int starsFromMinutes = 0;
  int starsToHour = 0;
  int starsToMinutes = 0;

  // Every state machine under starsParent, collected when the component starts.
  std::vector<engine::Ref<engine::Animator>> starsAnimators;
  // Beside starsAnimators: what was left on each (the bool is set every frame).
  std::vector<WrittenAnimatorBool> starsWritten;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTimeUpdate(float time);
};
