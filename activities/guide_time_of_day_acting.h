// When the child lets go of a clock hand, the guide acts out the time of day the clock shows: the
// first animation whose window holds the time is queued. Touching a hand puts him back to idle.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"

class ClockHandControl;

// One time-of-day animation (editor data).
struct ClockCharacterAnimation {
  std::string animatorParameter;  // the animation event id queued for the guide
  int fromHour = 0, fromMinutes = 0, toHour = 0, toMinutes = 0;

  bool IsTimeToPlay(int hour, int min) const;
  const std::string& GetParameter() const { return animatorParameter; }
};

class SpecialAnimationsCharacter : public engine::Component {
 public:
  static constexpr const char* PARAM_FORCE_IDLE = "forceIdle";

  void OnTimeUpdate(float time) { clockTime = time; }
  void OnHandTouch(ClockHandControl* hand);
  void OnHandReleased(ClockHandControl* hand);

  engine::Ref<engine::AudioSource> audioSource;  // editor data
  std::vector<ClockCharacterAnimation> animations;
  float clockTime = 0.f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
