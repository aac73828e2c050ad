/*
 * Lets the guide act out the time of day. Touching a hand sends the guide to idle and stops the
 * sound; releasing it turns clockTime into hour and minute and queues a matching animation.
 */
#include "activities/guide_time_of_day_acting.h"

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "presentation/quorin_animation_manager.h"

bool ClockCharacterAnimation::IsTimeToPlay(int hour, int min) const {
  return ClockUtil::IsOnInterval(hour, min, fromHour, fromMinutes, toHour, toMinutes);
}

void SpecialAnimationsCharacter::OnEnable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Add(this, &SpecialAnimationsCharacter::OnTimeUpdate);
  clock.HandReleasedEvent.Add(this, &SpecialAnimationsCharacter::OnHandReleased);
  clock.HandTouchEvent.Add(this, &SpecialAnimationsCharacter::OnHandTouch);
}

// Mirrors OnEnable: a subscription added there needs its removal here, or the disabled component
// would go on reacting to the clock.
void SpecialAnimationsCharacter::OnDisable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Remove(this, &SpecialAnimationsCharacter::OnTimeUpdate);
  clock.HandReleasedEvent.Remove(this, &SpecialAnimationsCharacter::OnHandReleased);
  clock.HandTouchEvent.Remove(this, &SpecialAnimationsCharacter::OnHandTouch);
}

void SpecialAnimationsCharacter::OnHandTouch(ClockHandControl*) {
  if (QuorinAnimationManager::Exists()) QuorinAnimationManager::Instance()->ForceToIdle();
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

void SpecialAnimationsCharacter::OnHandReleased(ClockHandControl*) {
  const int hour = ClockUtil::GetHour24(clockTime);
  const int minute = ClockUtil::SecondsToClockMinutes(clockTime);
  // List order decides: where intervals overlap, the first match wins and the rest are not looked
  // at. With no match nothing is queued.
  for (const ClockCharacterAnimation& animation : animations) {
    if (!animation.IsTimeToPlay(hour, minute)) continue;
    if (QuorinAnimationManager::Exists())
      QuorinAnimationManager::Instance()->QueueAnimation(animation.GetParameter());
    return;
  }
}
