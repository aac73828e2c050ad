// One telling-time question: a target hour and minute, the level whose reading settings decide
// how the time is spoken, written and judged, and the sublevel it belongs to. Also the two small
// records levels are configured with.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/task.h"
#include "engine/audio.h"
#include "engine/object.h"

class TellingTimeLevel;
class TellingTimeTask;

// A clock time of a level's editor data (start time, time after the tutorial).
struct SimpleTime {
  int hours = 0;
  int minutes = 0;
  int Hours() const { return hours; }
  int Minutes() const { return minutes; }
};

// One stage of a level; a level lists its sublevels in play order.
struct TellingTimeSublevel {
  int subLevelNumber = 0;                    // 1, 2 or 3
  bool displayIndicator = true;              // target numbers glow, idle help is given
  bool displayText = true;                   // the written prompt is shown
  std::vector<TellingTimeTask> prePopTasks;  // set by hand, played before the generated ones
  int numTasksToGenerate = 0;

  int SubLevelNumber() const { return subLevelNumber; }
  bool DisplayIndicator() const { return displayIndicator; }
  bool DisplayText() const { return displayText; }
  const std::vector<TellingTimeTask>& PrePopTasks() const { return prePopTasks; }
  int NumTasksToGenerate() const { return numTasksToGenerate; }
};

class TellingTimeTask : public Task {
 public:
  // Finds a voice clip by name; none when there is no such clip.
  using ClipStore = std::function<engine::AudioClipPtr(std::string_view name)>;

  // How a time is spoken: a level's reading settings, and which parts of the time to say.
  struct TimeReading {
    bool UseToPast = false;
    bool UseHalfQuarter = false;
    bool ForceInstructionToNextHour = false;
    bool Use24hFormat = false;
    bool UseAMPM = false;
    bool UsePeriodOfDay = false;
    bool doHours = true;       // the hour is spoken
    bool hasZeroMins = false;  // the o'clock forms apply
    bool isMinsOnly = false;   // a minutes-only task, which has no hour to speak
  };
  // The reading settings of a level (none: the plain reading); the parts are left as default.
  static TimeReading ReadingOf(const TellingTimeLevel* level);

  TellingTimeTask() = default;
  // An hour of -1 is a minutes-only task.
  TellingTimeTask(TellingTimeLevel* level, const TellingTimeSublevel* sub, int hours, int minutes);
  void Setup(TellingTimeLevel* level, const TellingTimeSublevel* sub, int hours, int minutes);

  int Hours = 0;
  int Minutes = 0;

  TellingTimeLevel* level() const { return level_.get(); }
  void SetLevel(TellingTimeLevel* level);
  // Points into the owning level's sublevel list; none for a task not yet placed in a level.
  const TellingTimeSublevel* sublevel() const { return sublevel_; }
  void SetSublevel(const TellingTimeSublevel* sub) { sublevel_ = sub; }

  // "h:m" in plain decimal (3:05 gives "3:5").
  std::string GetTaskDescription() const override;
  std::vector<engine::AudioClipPtr> GetInstructionAudio() const override;
  std::vector<engine::AudioClipPtr> GetInstructionAudio(const ClipStore& store) const;
  void AppendInstructionAudio(std::vector<engine::AudioClipPtr>& out) const override;
  void AppendInstructionAudio(const ClipStore& store, std::vector<engine::AudioClipPtr>& out) const;

  // The spoken time as clips in order; a clip the store lacks leaves an empty entry.
  static std::vector<engine::AudioClipPtr> GetTimeAudio(int Hours, int Minutes,
                                                        const TimeReading& reading);
  static std::vector<engine::AudioClipPtr> GetTimeAudio(const ClipStore& store, int Hours,
                                                        int Minutes, const TimeReading& reading);
  // The same clips appended to `out`, so the instruction gathers its clips in one list.
  static void AppendTimeAudio(const ClipStore& store, int Hours, int Minutes,
                              const TimeReading& reading, std::vector<engine::AudioClipPtr>& out);
  // The hour word of a number (0 read as 12), its descending variant when preferred and there.
  static engine::AudioClipPtr GetDescAudio(int number, bool doPreferDecending);
  static engine::AudioClipPtr GetDescAudio(const ClipStore& store, int number,
                                           bool doPreferDecending);

  // The audio service's global clip lookup.
  static ClipStore AudioServiceClips();

 private:
  engine::Ref<TellingTimeLevel> level_;
  const TellingTimeSublevel* sublevel_ = nullptr;
};
