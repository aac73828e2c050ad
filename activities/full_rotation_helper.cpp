#include "activities/full_rotation_helper.h"

#include "activities/clock_hand_control.h"
#include "core/events/event_manager.h"
#include "presentation/audio_manager.h"

void FullRotationHelper::OnEnable() {
  EventManager::ActivityEvents().LevelSelectedEvent.Add(this, &FullRotationHelper::OnLevelSelected);
}

void FullRotationHelper::OnDisable() {
  EventManager::ActivityEvents().LevelSelectedEvent.Remove(this,
                                                           &FullRotationHelper::OnLevelSelected);
}

void FullRotationHelper::Play(float angle, bool invert) {
  if (animating) return;
  isFullRot = true;
  animating = true;
  doInvert = invert;
  arrowStartAngle = angle;
  arrowEndAngle = angle;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(FULL_ROTATION_VOICE_AUDIO);
}

void FullRotationHelper::Play(ClockHandControl* minuteHand, ClockHandControl* hoursHand, int hour,
                              int minute, bool use24) {
  if (animating) return;
  minHand = engine::Ref<ClockHandControl>(minuteHand);
  hourHand = engine::Ref<ClockHandControl>(hoursHand);
  targetHour = hour;
  targetMin = minute;
  do24 = use24;
  isFullRot = false;
  animating = true;
}

void FullRotationHelper::Play(float fromAngle, float toAngle) {
  if (animating) return;
  isFullRot = false;
  animating = true;
  arrowStartAngle = fromAngle;
  arrowEndAngle = toAngle;
}

void FullRotationHelper::Stop() {
  animating = false;
  isFullRot = false;
  minHand.Reset();
  hourHand.Reset();
}

void FullRotationHelper::OnLevelSelected(const LevelItem&) { Stop(); }
