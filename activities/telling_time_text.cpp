#include "activities/telling_time_text.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "activities/time_util.h"
#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/log.h"

namespace {

// The pieces of a time line are appended to the label's own text, so a task's line is written
// without building a string per piece.
void OpenColour(std::string& out, const char* colour) {
  out += "<color=";
  out += colour;
  out += '>';
}

void CloseColour(std::string& out) { out += "</color>"; }

void AppendWrapped(std::string& out, const char* colour, std::string_view text) {
  OpenColour(out, colour);
  out += text;
  CloseColour(out);
}

void AppendInt(std::string& out, int n) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, n).ptr;
  out.append(buffer, end);
}

void AppendTwoDigits(std::string& out, int n) {
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "%02d", n);
  out.append(buffer, static_cast<size_t>(length));
}

// How a level writes its hours. On the a.m./p.m. reading (without the 24-hour one) every hour
// is written on the 12-hour dial with the suffix of the task's half of the day, as it is spoken.
struct Reading {
  bool use24 = false;
  bool twelveHourDial = false;

  explicit Reading(const TellingTimeLevel* level)
      : use24(level && level->Use24hFormat()),
        twelveHourDial(level && level->UseAMPM() && !level->Use24hFormat()) {}

  void AppendHour(std::string& out, int hour) const {
    if (twelveHourDial) {
      const int onDial = ((hour % 12) + 12) % 12;
      AppendInt(out, onDial == 0 ? 12 : onDial);
      return;
    }
    if (hour == 0 && !use24) {
      out += "12";
      return;
    }
    AppendInt(out, hour);
  }
  const char* Suffix(int hour) const {
    if (!twelveHourDial) return "";
    return hour < 12 ? " am" : " pm";
  }
  // The hour after `hour`, as the "to" reading writes it.
  void AppendNextHour(std::string& out, int hour, const TellingTimeLevel* level) const {
    const bool dayHours = level && (level->Use24hFormat() || level->UseAMPM());
    const int next = TimeUtil::HourPlusOne(hour, dayHours);
    if (twelveHourDial)
      AppendHour(out, next);
    else
      AppendInt(out, next);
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
  if (engine::Label* main = mainText.get()) WriteTimeLine(*timeTask, main->text);
  SetPanelShown(true);
}

std::string TellingTimeText::TimeLine(const TellingTimeTask& task) {
  std::string line;
  WriteTimeLine(task, line);
  return line;
}

void TellingTimeText::WriteTimeLine(const TellingTimeTask& task, std::string& out) {
  out.clear();
  const TellingTimeLevel* level = task.level();
  const Reading reading(level);
  const int H = task.Hours;
  const int M = task.Minutes;
  const bool minutesOnly = H == -1;
  auto minute = [&](int m) {
    OpenColour(out, MINUTE_COLOUR);
    AppendTwoDigits(out, m);
    CloseColour(out);
  };
  auto hour = [&] {
    if (minutesOnly) return;
    OpenColour(out, HOUR_COLOUR);
    reading.AppendHour(out, H);
    CloseColour(out);
  };
  auto suffix = [&] {
    if (!minutesOnly) out += reading.Suffix(H);
  };
  auto nextHour = [&] {
    OpenColour(out, HOUR_COLOUR);
    reading.AppendNextHour(out, H, level);
    CloseColour(out);
  };

  if (level && level->UseToPast()) {
    if (M == 0) {
      hour();
      out += " O'clock";
    } else if (M <= 30 && !level->ForceInstructionToNextHour()) {
      minute(M);
      out += " past ";
      hour();
    } else {
      minute(60 - M);
      out += " to ";
      nextHour();
    }
    suffix();
    return;
  }
  if (level && level->UseHalfQuarter()) {
    // "Half past" and "quarter past" write 0 as 12, also on the 24-hour reading.
    auto pastHour = [&] {
      OpenColour(out, HOUR_COLOUR);
      if (reading.twelveHourDial || H != 0)
        reading.AppendHour(out, H);
      else
        out += "12";
      CloseColour(out);
    };
    if (M == 45) {
      AppendWrapped(out, MINUTE_COLOUR, "Quarter");
      out += " to ";
      nextHour();
    } else if (M == 30 || M == 15) {
      AppendWrapped(out, MINUTE_COLOUR, M == 30 ? "Half" : "Quarter");
      out += " past ";
      pastHour();
    } else {
      // O'clock is one of the style's own minutes (the mastery level draws it with 15, 30 and
      // 45): written as the plain reading writes it, with nothing out of range.
      if (M != 0) engine::Log::Error("Half Quarter out of range: " + std::to_string(M));
      hour();
      out += ':';
      minute(M);
    }
    suffix();
    return;
  }
  if (level && level->UsePeriodOfDay()) {
    if (H == 12 && M == 0) {
      out += "Midday";
    } else if (H == 0 && M == 0) {
      out += "Midnight";
    } else {
      hour();
      out += ':';
      minute(M);
      out += PeriodOfDay(H);
    }
    return;
  }
  hour();
  out += ':';
  minute(M);
  suffix();
}
