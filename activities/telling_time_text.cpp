#include "activities/telling_time_text.h"

#include <cstdio>

#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "activities/time_util.h"
#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/log.h"

namespace {

std::string Wrap(const char* colour, const std::string& text) {
  return std::string("<color=") + colour + ">" + text + "</color>";
}

std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// How a level writes its hours. On the a.m./p.m. reading (without the 24-hour one) every hour
// is written on the 12-hour dial with the suffix of the task's half of the day, as it is spoken.
struct Reading {
  bool use24 = false;
  bool twelveHourDial = false;

  explicit Reading(const TellingTimeLevel* level)
      : use24(level && level->Use24hFormat()),
        twelveHourDial(level && level->UseAMPM() && !level->Use24hFormat()) {}

  std::string Hour(int hour) const {
    if (twelveHourDial) {
      const int onDial = ((hour % 12) + 12) % 12;
      return std::to_string(onDial == 0 ? 12 : onDial);
    }
    if (hour == 0 && !use24) return "12";
    return std::to_string(hour);
  }
  std::string Suffix(int hour) const {
    if (!twelveHourDial) return "";
    return hour < 12 ? " am" : " pm";
  }
  // The hour after `hour`, as the "to" reading writes it.
  std::string NextHour(int hour, const TellingTimeLevel* level) const {
    const bool dayHours = level && (level->Use24hFormat() || level->UseAMPM());
    const int next = TimeUtil::HourPlusOne(hour, dayHours);
    return twelveHourDial ? Hour(next) : std::to_string(next);
  }
};

// The written period words follow the spoken ones, so the child reads what he hears.
const char* PeriodOfDay(int hour) {
  if (hour <= 11) return " in the morning";
  if (hour <= 16) return " in the afternoon";
  if (hour <= 20) return " in the evening";
  return " at night";
}

}  // namespace

void TellingTimeText::Awake() {
  MonoSingleton<TellingTimeText>::Awake();
  ClearTexts();
}

void TellingTimeText::OnEnable() {
  ActivityEvents& events = EventManager::ActivityEvents();
  events.NextTaskEvent.Add(this, &TellingTimeText::OnNextTask);
  events.TaskCompletedEvent.Add(this, &TellingTimeText::OnTaskCompleted);
  events.ActivityFinishedEvent.Add(this, &TellingTimeText::OnActivityFinished);
  events.LevelSelectedEvent.Add(this, &TellingTimeText::OnLevelSelected);
  events.LevelCompletedEvent.Add(this, &TellingTimeText::OnLevelCompleted);
  events.RequestActivityEvent.Add(this, &TellingTimeText::OnActivityRequested);
}

void TellingTimeText::OnDisable() {
  ActivityEvents& events = EventManager::ActivityEvents();
  events.NextTaskEvent.Remove(this, &TellingTimeText::OnNextTask);
  events.TaskCompletedEvent.Remove(this, &TellingTimeText::OnTaskCompleted);
  events.ActivityFinishedEvent.Remove(this, &TellingTimeText::OnActivityFinished);
  events.LevelSelectedEvent.Remove(this, &TellingTimeText::OnLevelSelected);
  events.LevelCompletedEvent.Remove(this, &TellingTimeText::OnLevelCompleted);
  events.RequestActivityEvent.Remove(this, &TellingTimeText::OnActivityRequested);
  ClearTexts();
}

void TellingTimeText::SetPanelShown(bool shown) {
  if (engine::Image* panel = backingPanel.get())
    if (panel->gameObject()) panel->gameObject()->SetActive(shown);
}

void TellingTimeText::ClearTexts() {
  if (engine::Text3D* prefix = prefixText.get()) prefix->SetText("");
  if (engine::Label* main = mainText.get()) main->text.clear();
  SetPanelShown(false);
}

void TellingTimeText::OnNextTask(const std::string&, Task* task) {
  // The room raises telling-time tasks only.
  const auto* timeTask = dynamic_cast<const TellingTimeTask*>(task);
  if (!timeTask) return;
  if (timeTask->sublevel() && !timeTask->sublevel()->DisplayText()) {
    ClearTexts();
    return;
  }
  if (engine::Text3D* prefix = prefixText.get()) prefix->SetText(GOTO);
  if (engine::Label* main = mainText.get()) main->text = TimeLine(*timeTask);
  SetPanelShown(true);
}

std::string TellingTimeText::TimeLine(const TellingTimeTask& task) {
  const TellingTimeLevel* level = task.level();
  const Reading reading(level);
  const int H = task.Hours;
  const int M = task.Minutes;
  const bool minutesOnly = H == -1;
  const std::string minuteText = Wrap(MINUTE_COLOUR, TwoDigits(M));
  const std::string hourText = minutesOnly ? "" : Wrap(HOUR_COLOUR, reading.Hour(H));
  const std::string suffix = minutesOnly ? "" : reading.Suffix(H);
  const std::string nextHourText = Wrap(HOUR_COLOUR, reading.NextHour(H, level));

  if (level && level->UseToPast()) {
    if (M == 0) return hourText + " O'clock" + suffix;
    if (M <= 30 && !level->ForceInstructionToNextHour())
      return minuteText + " past " + hourText + suffix;
    return Wrap(MINUTE_COLOUR, TwoDigits(60 - M)) + " to " + nextHourText + suffix;
  }
  if (level && level->UseHalfQuarter()) {
    // "Half past" and "quarter past" write 0 as 12, also on the 24-hour reading.
    const std::string pastHour =
        Wrap(HOUR_COLOUR, reading.twelveHourDial || H != 0 ? reading.Hour(H) : "12");
    if (M == 45) return Wrap(MINUTE_COLOUR, "Quarter") + " to " + nextHourText + suffix;
    if (M == 30) return Wrap(MINUTE_COLOUR, "Half") + " past " + pastHour + suffix;
    if (M == 15) return Wrap(MINUTE_COLOUR, "Quarter") + " past " + pastHour + suffix;
    // O'clock is one of the style's own minutes (the mastery level draws it with 15, 30 and
    // 45): written as the plain reading writes it, with nothing out of range.
    if (M != 0) engine::Log::Error("Half Quarter out of range: " + std::to_string(M));
    return hourText + ":" + minuteText + suffix;
  }
  if (level && level->UsePeriodOfDay()) {
    if (H == 12 && M == 0) return "Midday";
    if (H == 0 && M == 0) return "Midnight";
    return hourText + ":" + minuteText + PeriodOfDay(H);
  }
  return hourText + ":" + minuteText + suffix;
}
