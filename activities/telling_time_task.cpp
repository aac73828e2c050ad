#include "activities/telling_time_task.h"

#include <algorithm>
#include <typeinfo>

#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_level.h"
#include "core/globals.h"
#include "core/vantrel_zidu_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "presentation/audio_manager.h"

namespace {

using Clips = std::vector<engine::AudioClipPtr>;

void Add(Clips& out, const TellingTimeTask::ClipStore& store, std::string_view name) {
  out.push_back(store ? store(name) : nullptr);
}

// The number word of n; nothing outside the table.
bool AddNumber(Clips& out, const TellingTimeTask::ClipStore& store, int n) {
  if (n < 0 || n >= static_cast<int>(Globals::DYNAMIC_NUMBER.size())) return false;
  Add(out, store, Globals::DYNAMIC_NUMBER[static_cast<size_t>(n)]);
  return true;
}

// The minute word of m; logs and adds nothing when there is no word for it.
bool AddMinutes(Clips& out, const TellingTimeTask::ClipStore& store, int m) {
  auto it = Globals::DYNAMIC_MINS.find(m);
  if (it == Globals::DYNAMIC_MINS.end()) {
    engine::Log::Error("No spoken audio for [" + std::to_string(m) + "]");
    return false;
  }
  Add(out, store, it->second);
  return true;
}

void AddHourWord(Clips& out, const TellingTimeTask::ClipStore& store, int n, bool preferDesc) {
  out.push_back(TellingTimeTask::GetDescAudio(store, n, preferDesc));
}

std::string ClipText(const engine::AudioClipPtr& clip) { return clip ? clip->name() : "null"; }

}  // namespace

// --- Construction

TellingTimeTask::TellingTimeTask(TellingTimeLevel* lvl, const TellingTimeSublevel* sub, int hours,
                                 int minutes) {
  if (lvl && typeid(*lvl) == typeid(HoursLevel)) minutes = 0;
  if (lvl && typeid(*lvl) == typeid(MinutesLevel)) hours = -1;
  Setup(lvl, sub, hours, minutes);
}

void TellingTimeTask::Setup(TellingTimeLevel* lvl, const TellingTimeSublevel* sub, int hours,
                            int minutes) {
  SetLevel(lvl);
  sublevel_ = sub;
  Minutes = minutes;
  // Either half of the day: the afternoon hour is twelve later (12 becomes 0).
  if (lvl && (lvl->useAMPM || lvl->use24hFormat) && hours >= 0) {
    const int factor = engine::Random::Range(1, 3);
    if (factor == 2) hours = (hours + 12) % 24;
  }
  Hours = hours;
}

void TellingTimeTask::SetLevel(TellingTimeLevel* lvl) {
  level_ = engine::Ref<TellingTimeLevel>(lvl);
}

std::string TellingTimeTask::GetTaskDescription() const {
  return std::to_string(Hours) + ":" + std::to_string(Minutes);
}

// --- Spoken instruction

TellingTimeTask::ClipStore TellingTimeTask::AudioServiceClips() {
  return [](std::string_view name) -> engine::AudioClipPtr {
    AudioManager* audio = AudioManager::Instance();
    return audio ? audio->GetGlobalClip(name) : nullptr;
  };
}

std::vector<engine::AudioClipPtr> TellingTimeTask::GetInstructionAudio() const {
  return GetInstructionAudio(AudioServiceClips());
}

std::vector<engine::AudioClipPtr> TellingTimeTask::GetInstructionAudio(
    const ClipStore& store) const {
  const TellingTimeLevel* lvl = level();
  const auto* hoursAndMinutes = dynamic_cast<const HoursAndMinutesLevel*>(lvl);
  const bool isMinutesLevel = dynamic_cast<const MinutesLevel*>(lvl) != nullptr;
  const bool waitsForHour = hoursAndMinutes && hoursAndMinutes->ChangingHours();
  const bool waitsForMinutes = hoursAndMinutes && !hoursAndMinutes->ChangingHours();

  Clips clips;
  if (hoursAndMinutes) {
    Add(clips, store,
        waitsForHour ? Globals::DYNAMIC_START_WITH_AUDIO : Globals::DYNAMIC_NEXT_TRY_AUDIO);
  } else if (Minutes == 0 && !isMinutesLevel && !(lvl && lvl->use24hFormat)) {
    Add(clips, store, Globals::DYNAMIC_MOVE_TO_HOUR_AUDIO);
  } else {
    Add(clips, store, Globals::DYNAMIC_GO_TO_AUDIO);
  }

  const bool doHours = !(isMinutesLevel || waitsForMinutes);
  const bool hasZeroMins = Minutes == 0 || waitsForHour;
  Clips time = GetTimeAudio(store, Hours, Minutes, lvl && lvl->useToPast,
                            lvl && lvl->useHalfQuarter, lvl && lvl->forceInstructionToNextHour,
                            lvl && lvl->use24hFormat, lvl && lvl->useAMPM,
                            lvl && lvl->usePeriodOfDay, doHours, hasZeroMins, isMinutesLevel);
  clips.insert(clips.end(), time.begin(), time.end());
  return clips;
}

// --- Spoken time

std::vector<engine::AudioClipPtr> TellingTimeTask::GetTimeAudio(int Hours, int Minutes,
                                                                bool UseToPast, bool UseHalfQuarter,
                                                                bool ForceInstructionToNextHour,
                                                                bool Use24hFormat, bool UseAMPM,
                                                                bool UsePeriodOfDay, bool doHours,
                                                                bool hasZeroMins, bool isMinsOnly) {
  return GetTimeAudio(AudioServiceClips(), Hours, Minutes, UseToPast, UseHalfQuarter,
                      ForceInstructionToNextHour, Use24hFormat, UseAMPM, UsePeriodOfDay, doHours,
                      hasZeroMins, isMinsOnly);
}

std::vector<engine::AudioClipPtr> TellingTimeTask::GetTimeAudio(
    const ClipStore& store, int H, int M, bool UseToPast, bool UseHalfQuarter,
    bool ForceInstructionToNextHour, bool Use24hFormat, bool UseAMPM, bool UsePeriodOfDay,
    bool doHours, bool hasZeroMins, bool isMinsOnly) {
  // A minutes-only task has no hour to speak: only the digital reading applies to it.
  const bool hasHour = H >= 0;
  const int N = (H < 13 || Use24hFormat) ? H : H - 12;
  // On the a.m./p.m. reading the next hour stays on the 12-hour dial ("twenty to one PM").
  const int N1 = TimeUtil::HourPlusOne(N, Use24hFormat);
  const bool preferDesc = !UsePeriodOfDay;
  // On the hour the a.m./p.m. reading takes the digital form, the hour word and then its
  // closing word ("seven AM", "seven, morning"), never "zero past seven".
  const bool onTheHourAMPM = M == 0 && UseAMPM;

  Clips clips;
  bool saidMidnightOrMidday = false;
  if (hasHour && UsePeriodOfDay && M == 0 && H % 12 == 0) {
    Add(clips, store,
        H == 0 ? Globals::DYNAMIC_TWELVE_MIDNIGHT_AUDIO : Globals::DYNAMIC_TWELVE_MIDDAY_AUDIO);
    saidMidnightOrMidday = true;
  } else if (hasHour && hasZeroMins && !isMinsOnly && !Use24hFormat && !UseAMPM) {
    const int n = std::clamp(N, 0, 12);
    Add(clips, store, Globals::DYNAMIC_OCLOCK[static_cast<size_t>(n)]);
  } else if (hasHour && hasZeroMins && !isMinsOnly && Use24hFormat) {
    if (AddNumber(clips, store, N)) Add(clips, store, Globals::DYNAMIC_HUNDRED_HOURS_AUDIO);
  } else if (hasHour && !onTheHourAMPM && UseHalfQuarter && (M == 15 || M == 30 || M == 45)) {
    if (M == 15) {
      Add(clips, store, Globals::DYNAMIC_QUARTER_PAST_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    } else if (M == 30) {
      Add(clips, store, Globals::DYNAMIC_HALF_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    } else {
      Add(clips, store, Globals::DYNAMIC_QUARTER_TO_AUDIO);
      AddHourWord(clips, store, N1, preferDesc);
    }
  } else if (hasHour && !onTheHourAMPM && (UseToPast || ForceInstructionToNextHour)) {
    if (M > 30 || ForceInstructionToNextHour) {
      AddMinutes(clips, store, 60 - M);
      Add(clips, store, Globals::DYNAMIC_TO_AUDIO);
      AddHourWord(clips, store, N1, preferDesc);
    } else {
      AddMinutes(clips, store, M);
      Add(clips, store, Globals::DYNAMIC_PAST_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    }
  } else {
    if (doHours && N == 0)
      Add(clips, store, Globals::DYNAMIC_NUMBER[12]);
    else if (doHours && N > 0)
      AddNumber(clips, store, N);
    if (!onTheHourAMPM) {
      if (M == 5 && doHours) {
        Add(clips, store, Globals::DYNAMIC_O_FIVE_AUDIO);
      } else if (AddMinutes(clips, store, M) && !doHours) {
        Add(clips, store, Globals::DYNAMIC_MINUTES_AUDIO);
      }
    }
  }

  if (hasHour && UsePeriodOfDay && !saidMidnightOrMidday) {
    const char* period = H <= 11   ? Globals::DYNAMIC_MORNING_AUDIO
                         : H <= 16 ? Globals::DYNAMIC_AFTERNOON_AUDIO
                         : H <= 20 ? Globals::DYNAMIC_EVENING_AUDIO
                                   : Globals::DYNAMIC_NIGHT_AUDIO;
    Add(clips, store, period);
  } else if (hasHour && UseAMPM && !Use24hFormat) {
    Add(clips, store, H < 12 ? Globals::DYNAMIC_AM_AUDIO : Globals::DYNAMIC_PM_AUDIO);
  }

  std::vector<std::string> names;
  names.reserve(clips.size());
  for (const auto& clip : clips) names.push_back(ClipText(clip));
  engine::Log::Notice("Returning audio [" + VantrelZiduUtils::ArrayToCsv(names) + "]");
  return clips;
}

engine::AudioClipPtr TellingTimeTask::GetDescAudio(int number, bool doPreferDecending) {
  return GetDescAudio(AudioServiceClips(), number, doPreferDecending);
}

engine::AudioClipPtr TellingTimeTask::GetDescAudio(const ClipStore& store, int number,
                                                   bool doPreferDecending) {
  if (number == 0) number = 12;
  if (number < 0 || number >= static_cast<int>(Globals::DYNAMIC_NUMBER.size()) || !store)
    return nullptr;
  const std::string name = Globals::DYNAMIC_NUMBER[static_cast<size_t>(number)];
  if (doPreferDecending)
    if (engine::AudioClipPtr desc = store(name + "_Desc")) return desc;
  return store(name);
}
