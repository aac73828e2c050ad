/*
 * Turns the clock time heard on the event hub into two ring fills and a choice of label. It
 * listens only while enabled. Each time report picks a half of the day, fills that half's ring and
 * empties the other, while a separate event sets the animator flag.
 */
#include "activities/ampm_behaviour.h"

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/ui_widgets.h"

void AMPMBehaviour::Awake() {
  if (!animator || !amImage || !pmImage || !amText || !pmText) {
    // A missing editor reference switches the dial off instead of stopping the game.
    engine::Log::Error("AMPMBehaviour: [" + name() + "] is missing a reference");
    SetEnabled(false);
  }
}

void AMPMBehaviour::OnEnable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Add(this, &AMPMBehaviour::OnTimeUpdated);
  clock.EnableAMPMEvent.Add(this, &AMPMBehaviour::OnEnableAmpm);
  if (amImage) amImage->fillAmount = 0.f;
  if (pmImage) pmImage->fillAmount = 0.f;
}

void AMPMBehaviour::OnDisable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Remove(this, &AMPMBehaviour::OnTimeUpdated);
  clock.EnableAMPMEvent.Remove(this, &AMPMBehaviour::OnEnableAmpm);
}

void AMPMBehaviour::OnTimeUpdated(float time) {
  const float t = ClockUtil::SecondsToClockSeconds(time);
  // Noon itself counts as p.m.: at t = 43200 the a.m. ring drops to 0 and the p.m. ring starts
  // from 0.
  const bool am = t < secondsOnNoon;
  if (amText) amText->SetEnabled(am);
  if (pmText) pmText->SetEnabled(!am);
  // Keeps the divisions below from dividing by zero or a negative length.
  const float noon = secondsOnNoon > 0.f ? secondsOnNoon : 1.f;
  const float amFill = am ? engine::Mathf::Clamp01(t / noon) : 0.f;
  // For t = 64800 this is (64800 - 43200) / 43200 = 0.5, a ring half full.
  const float pmFill = am ? 0.f : engine::Mathf::Clamp01((t - secondsOnNoon) / noon);
  if (amImage) amImage->fillAmount = amFill;
  if (pmImage) pmImage->fillAmount = pmFill;
}

void AMPMBehaviour::OnEnableAmpm(bool enabled) {
  if (engine::Animator* a = animator.get()) a->SetBool("enabled", enabled);
}
