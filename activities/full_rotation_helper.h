// The on-face hint that shows which way and how far to turn a hand: a curved arrow fills round
// the dial (clockwise or anticlockwise) while a marker rides a circular path over the face, pass
// after pass until the hint is stopped. Three hints: one whole turn from an angle (spoken), from
// the minute hand to a target time following the hands, and from one angle to another.
#pragma once

#include "activities/kept_visibility.h"
#include "core/easings.h"
#include "core/level_item.h"
#include "core/mono_singleton.h"
#include "engine/object.h"
#include "engine/spline_path.h"
#include "engine/ui_widgets.h"

class ClockHandControl;

class FullRotationHelper : public MonoSingleton<FullRotationHelper> {
 public:
  static constexpr const char* FULL_ROTATION_VOICE_AUDIO = "FullRotationHelper";

  // --- Editor data
  engine::Ref<engine::PathFollower> dollyCart;  // the marker, on a circle whose 0..1 is one turn
  engine::Ref<engine::Image> clockwiseArrowImage;
  engine::Ref<engine::Image> antiClockwiseArrowImage;
  float duration = 1.5f;    // seconds of one pass, 0 to 4
  float fadeDelay = 0.25f;  // pause between passes, 0 to 4
  Easings::Functions interpolator = Easings::Functions::Linear;
  float debugAngle = 0.f;
  bool debugPlay = false;

  // --- Run time
  float progressModifier = 0.f;  // share of a full turn one pass covers
  float arrowStartAngle = 0.f;
  float arrowEndAngle = 0.f;
  float animDuration = 0.f;
  bool doInvert = false;  // anticlockwise
  bool isFullRot = false;
  bool animating = false;
  engine::Ref<ClockHandControl> minHand;
  engine::Ref<ClockHandControl> hourHand;
  bool do24 = false;
  int targetHour = 0;
  int targetMin = 0;

  // One whole turn from `angle`, anticlockwise with doInvert, with its voice line.
  void Play(float angle, bool doInvert);
  // From the minute hand to the target time, counting the whole turns the hour still needs.
  void Play(ClockHandControl* minHand, ClockHandControl* hourHand, int targetHour, int targetMin,
            bool do24);
  // From one angle to another (at most one whole turn is drawn).
  void Play(float fromAngle, float toAngle);
  void Stop();
  bool isPlaying() const { return animating; }
  void SetVisible(bool visible);
  void ResetStatus();
  void StartLoopAnim();
  void MoveAnimation(float progress, bool finished);
  void UpdatePlayByHands();
  void OnLevelSelected(const LevelItem& levelItem);

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowArrowForDirection();

  KeptVisibility cartShown_;
  KeptVisibility clockwiseShown_;
  KeptVisibility antiClockwiseShown_;
};
