/*
 * Collects the animators below starsParent at start, then on each clock update writes the same
 * play bool to all of them, true inside the star window and false outside.
 */
#include "activities/sky_animator.h"

#include "activities/clock_util.h"
#include "core/events/event_manager.h"

void SkyAnimator::Start() {
  // Replaces any entries already in the list; without a starsParent it stays empty and updates
  // write nothing.
  starsAnimators.clear();
  if (engine::GameObject* parent = starsParent.get())
    for (engine::Animator* a : parent->GetComponentsInChildren<engine::Animator>(true))
      starsAnimators.push_back(a);
}

void SkyAnimator::OnEnable() {
  EventManager::ClockEvents().UpdateTimeEvent.Add(this, &SkyAnimator::OnTimeUpdate);
}

void SkyAnimator::OnDisable() {
  EventManager::ClockEvents().UpdateTimeEvent.Remove(this, &SkyAnimator::OnTimeUpdate);
}

void SkyAnimator::OnTimeUpdate(float time) {
  const int h = ClockUtil::SecondsToClockHours(time, true);
  const int m = ClockUtil::SecondsToClockMinutes(time);
  const bool inside =
      ClockUtil::IsOnInterval(h, m, starsFromHour, starsFromMinutes, starsToHour, starsToMinutes);
  static const engine::AnimatorParameterName kPlay{PLAY_KEY};
  // Gives each animator slot its own record before the loop indexes them.
  if (starsWritten.size() < starsAnimators.size()) starsWritten.resize(starsAnimators.size());
  for (size_t i = 0; i < starsAnimators.size(); ++i)
    if (engine::Animator* a = starsAnimators[i].get()) starsWritten[i].Set(*a, kPlay, inside);
}
