#include "content/telling_time_levels.h"

#include <string>
#include <utility>

#include "activities/free_hands_level.h"
#include "activities/free_style_level.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_task.h"
#include "activities/time_util.h"
#include "activities/ultimate_level.h"
#include "engine/gameobject.h"
#include "engine/world.h"

namespace {

using Minutes = TimeUtil::MinuteSourceType;

TellingTimeTask Preset(int hours, int minutes) {
  TellingTimeTask task;
  task.Hours = hours;
  task.Minutes = minutes;
  return task;
}

TellingTimeSublevel Sublevel(int number, bool indicator, bool text, int generate,
                             std::vector<TellingTimeTask> presets = {}) {
  TellingTimeSublevel sub;
  sub.subLevelNumber = number;
  sub.displayIndicator = indicator;
  sub.displayText = text;
  sub.numTasksToGenerate = generate;
  sub.prePopTasks = std::move(presets);
  return sub;
}

// Every lesson plays in three stages: the target numbers glow and the time is written; then
// only the written time helps; then nothing does. The first task may be the one the tutorial
// shows.
std::vector<TellingTimeSublevel> LessonStages(std::vector<TellingTimeTask> first = {},
                                              int lastStageTasks = 2) {
  const int firstGenerated = 3 - static_cast<int>(first.size());
  return {Sublevel(1, true, true, firstGenerated, std::move(first)), Sublevel(2, false, true, 3),
          Sublevel(3, false, false, lastStageTasks)};
}

// The clock starts every level at twelve and is set back to twelve when the tutorial ends.
void Noon(TellingTimeLevel& level) {
  level.initTime = {12, 0};
  level.finalTime = {12, 0};
}

template <class L>
LevelTemplate Lesson(const char* name, int number, std::function<void(L&)> settings) {
  return MakeLevelTemplate<L>(name, number, [settings](L& level) {
    Noon(level);
    settings(level);
  });
}

// A reading style of the mastery level: a child that only holds reading settings.
void AddStyle(UltimateLevel& master, const char* name, UltimateLevel::UltimateType type,
              const std::function<void(UltimateLevel&)>& reading) {
  engine::GameObject* go = engine::CreateGameObject(name, master.transform());
  go->SetActive(false);  // never played itself
  auto* child = go->AddComponent<UltimateLevel>();
  child->ultimateType = type;
  reading(*child);
  master.ultimateLevels.emplace_back(child);
}

}  // namespace

std::vector<LevelTemplate> TellingTimeLevelTemplates() {
  using Style = UltimateLevel::UltimateType;
  std::vector<LevelTemplate> levels;

  // Free play: both hands move freely and the guide reads out whatever time is set. Its one task
  // stays current for as long as it is played.
  levels.push_back(MakeLevelTemplate<FreeStyleLevel>("Level00_FreePlay", 0, [](FreeStyleLevel& l) {
    Noon(l);
    l.sublevels = {Sublevel(1, false, false, 1)};
  }));

  levels.push_back(Lesson<HoursLevel>("Level01_OClock", 1, [](HoursLevel& l) {
    l.minuteSourceType = Minutes::OClock;
    l.sublevels = LessonStages({Preset(3, 0)});
  }));
  levels.push_back(Lesson<HoursAndMinutesLevel>("Level02_HalfPast", 2, [](auto& l) {
    l.useHalfQuarter = true;
    l.minuteSourceType = Minutes::Halves;
    l.sublevels = LessonStages({Preset(6, 30)});
  }));
  levels.push_back(Lesson<HoursAndMinutesLevel>("Level03_QuarterPast", 3, [](auto& l) {
    l.useHalfQuarter = true;
    l.minuteSourceType = Minutes::QuarterPast;
    l.sublevels = LessonStages({Preset(9, 15)});
  }));
  levels.push_back(Lesson<HoursAndMinutesLevel>("Level04_QuarterTo", 4, [](auto& l) {
    l.useHalfQuarter = true;
    l.minuteSourceType = Minutes::QuarterTo;
    l.sublevels = LessonStages({Preset(2, 45)});
  }));
  levels.push_back(Lesson<HoursAndMinutesLevel>("Level05_AllDivisions", 5, [](auto& l) {
    l.useHalfQuarter = true;
    l.minuteSourceType = Minutes::QuartersAndHalves;
    l.sublevels = LessonStages({}, 3);
  }));
  // Minutes alone: the hour hand rests and only the minute hand is turned.
  levels.push_back(Lesson<MinutesLevel>("Level06_CountingMinutes", 6, [](MinutesLevel& l) {
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({Preset(-1, 15)});
  }));
  // Hour and minutes read as a digital clock would ("three twenty").
  levels.push_back(Lesson<HoursAndMinutesLevel>("Level07_MinutesPast", 7, [](auto& l) {
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level08_HandsTogether", 8, [](FreeHandsLevel& l) {
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level09_InvisibleMinutes", 9, [](FreeHandsLevel& l) {
    l.invisibleMinutesNumbers = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level10_PastTimes", 10, [](FreeHandsLevel& l) {
    l.useToPast = true;
    l.minuteSourceType = Minutes::PastOnly;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level11_ToTheHour", 11, [](FreeHandsLevel& l) {
    l.useToPast = true;
    l.minuteSourceType = Minutes::ToOnly;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level12_ToAndPastTimes", 12, [](FreeHandsLevel& l) {
    l.useToPast = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level13_AMAndPM", 13, [](FreeHandsLevel& l) {
    l.useAMPM = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level14_TimesOfDay", 14, [](FreeHandsLevel& l) {
    l.useAMPM = true;
    l.usePeriodOfDay = true;
    l.useToPast = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level15_24HourClock", 15, [](FreeHandsLevel& l) {
    l.use24hFormat = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  levels.push_back(Lesson<FreeHandsLevel>("Level16_RomanNumerals", 16, [](FreeHandsLevel& l) {
    l.romanNumbers = true;
    l.minuteSourceType = Minutes::All;
    l.sublevels = LessonStages({}, 3);
  }));
  // The mastery level: a face without numbers, each task read in another style.
  levels.push_back(Lesson<UltimateLevel>("Level17_NoNumbers", 17, [](UltimateLevel& l) {
    l.invisibleHoursNumbers = true;
    l.invisibleMinutesNumbers = true;
    l.minuteSourceType = Minutes::All;
    l.tutorialInstructionType = Style::ToPast;
    l.sublevels = {Sublevel(1, true, true, 4), Sublevel(2, false, true, 3),
                   Sublevel(3, false, false, 3)};
    AddStyle(l, "Style_AMPM", Style::AMPM, [](UltimateLevel& c) { c.useAMPM = true; });
    AddStyle(l, "Style_24H", Style::Format24H, [](UltimateLevel& c) { c.use24hFormat = true; });
    AddStyle(l, "Style_PeriodOfDay", Style::PeriodOfDay, [](UltimateLevel& c) {
      c.useAMPM = true;
      c.usePeriodOfDay = true;
      c.useToPast = true;
    });
    AddStyle(l, "Style_HalfQuarter", Style::HalfQuarter,
             [](UltimateLevel& c) { c.useHalfQuarter = true; });
    AddStyle(l, "Style_ToPast", Style::ToPast, [](UltimateLevel& c) { c.useToPast = true; });
  }));
  return levels;
}
