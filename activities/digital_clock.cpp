#include "activities/digital_clock.h"

#include <string>

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"

namespace {

bool IsDigit(const std::string& text, int digit) {
  return text.size() == 1 && text[0] == static_cast<char>('0' + digit);
}

// Written straight into the labels (a missing one into a spare text): shown every frame.
void ShowTwoDigits(engine::Label* first, engine::Label* second, int value) {
  if (first && second) {
    // Most frames show the digits already there: looked at without a call.
    if (value >= 0 && value < 100 && IsDigit(first->text, value / 10) &&
        IsDigit(second->text, value % 10))
      return;
    return ClockUtil::SetTime(first->text, second->text, value);
  }
  std::string spareFirst, spareSecond;
  ClockUtil::SetTime(first ? first->text : spareFirst, second ? second->text : spareSecond, value);
}

}  // namespace

void DigitalClock::Awake() {
  if (!animator || !textMeshProHour1 || !textMeshProHour2 || !textMeshProMin1 || !textMeshProMin2) {
    // A missing editor reference switches the display off instead of stopping the game.
    engine::Log::Error("DigitalClock: [" + name() + "] is missing a reference");
    SetEnabled(false);
  }
}

void DigitalClock::OnEnable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.EnableDigitalClockEvent.Add(this, &DigitalClock::OnEnableDigitalClock);
  clock.UpdateTimeEvent.Add(this, &DigitalClock::OnTimeUpdated);
}

void DigitalClock::OnDisable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.EnableDigitalClockEvent.Remove(this, &DigitalClock::OnEnableDigitalClock);
  clock.UpdateTimeEvent.Remove(this, &DigitalClock::OnTimeUpdated);
}

void DigitalClock::OnTimeUpdated(float time) {
  ShowTwoDigits(textMeshProHour1.get(), textMeshProHour2.get(), ClockUtil::GetHour24(time));
  ShowTwoDigits(textMeshProMin1.get(), textMeshProMin2.get(),
                ClockUtil::SecondsToClockMinutes(time));
}

void DigitalClock::OnEnableDigitalClock(bool enable) {
  if (engine::Animator* a = animator.get()) a->SetBool("enabled", enable);
}
