/*
 * Compares each clock update with the configured window and switches the lights to match,
 * listening only while the component is enabled.
 */
#include "activities/house_lights.h"

#include "activities/clock_util.h"
#include "core/events/event_manager.h"

void HouseLights::Start() {
  if (engine::GameObject* lights = lightsParent.get()) lights->SetActive(false);
}

void HouseLights::OnEnable() {
  EventManager::ClockEvents().UpdateTimeEvent.Add(this, &HouseLights::OnTimeUpdate);
  EventManager::SceneEvents().IntroFinishedEvent.Add(this, &HouseLights::OnIntroFinished);
}

void HouseLights::OnDisable() {
  EventManager::ClockEvents().UpdateTimeEvent.Remove(this, &HouseLights::OnTimeUpdate);
  EventManager::SceneEvents().IntroFinishedEvent.Remove(this, &HouseLights::OnIntroFinished);
}

void HouseLights::OnTimeUpdate(float time) {
  engine::GameObject* lights = lightsParent.get();
  // Updates before the intro's end are dropped, not stored, so the lights first follow the clock
  // at the next update after it.
  if (!introFinished || !lights) return;
  const bool on =
      ClockUtil::IsOnInterval(ClockUtil::GetHour24(time), ClockUtil::SecondsToClockMinutes(time),
                              lightsFromHour, lightsFromMinutes, lightsToHour, lightsToMinutes);
  // Compared before SetActive() below, or no change would be seen; updates that leave the state as
  // it was stay silent.
  if (on != lights->activeSelf())
    if (engine::AudioSource* sound = audioSource.get()) sound->Play();
  lights->SetActive(on);
}
