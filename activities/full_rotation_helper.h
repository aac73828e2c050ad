// The on-face hint that shows which way and how far to turn a hand. For now its requests and
// whether a hint runs; a level selection ends any hint.
#pragma once

#include "core/level_item.h"
#include "core/mono_singleton.h"
#include "engine/object.h"

class ClockHandControl;

class FullRotationHelper : public MonoSingleton<FullRotationHelper> {
 public:
  static constexpr const char* FULL_ROTATION_VOICE_AUDIO = "FullRotationHelper";

  // One whole turn from `angle`, anticlockwise with doInvert.
  void Play(float angle, bool doInvert);
  // From the minute hand's angle to the target time, following the hands.
  void Play(ClockHandControl* minHand, ClockHandControl* hourHand, int targetHour, int targetMin,
            bool do24);
  // From one angle to another.
  void Play(float fromAngle, float toAngle);
  void Stop();
  bool isPlaying() const { return animating; }
  void OnLevelSelected(const LevelItem& levelItem);

  bool animating = false;
  bool isFullRot = false;
  bool doInvert = false;
  float arrowStartAngle = 0.f;
  float arrowEndAngle = 0.f;
  engine::Ref<ClockHandControl> minHand;
  engine::Ref<ClockHandControl> hourHand;
  int targetHour = 0;
  int targetMin = 0;
  bool do24 = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
