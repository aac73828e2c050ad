/*
 * Fixes the hour and minutes of one clock task and turns a time into the ordered list of voice
 * clips that speaks it. The constructor applies what the level kind dictates, then Setup may move
 * the hour to the other half of the day. An instruction starts with an opening phrase chosen from
 * the level's current step, then hands the time and the level's reading settings to
 * AppendTimeAudio, which works from its arguments alone and so also serves times that belong to no
 * task. Overloads without a clip store look names up in the global audio service.
 */
#include "activities/telling_time_task.h"

#include <algorithm>

#include "activities/telling_time_level.h"
#include "core/globals.h"
#include "core/vantrel_zidu_utils.h"
#include "engine/log.h"
#include "engine/random.h"
#include "presentation/audio_manager.h"

namespace {

using Clips = std::vector<engine::AudioClipPtr>;

// One entry is added even when the store is empty or has no such clip, so whoever plays the list
// must accept null entries.
void Add(Clips& out, const TellingTimeTask::ClipStore& store, std::string_view name) {
  out.push_back(store ? store(name) : nullptr);
}

// The number word of n; nothing outside the table.
bool AddNumber(Clips& out, const TellingTimeTask::ClipStore& store, int n) {
  // The false result lets the caller leave out a word that makes sense only after the number.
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

std::string_view ClipText(const engine::AudioClipPtr& clip) {
  return clip ? std::string_view(clip->name()) : std::string_view("null");
}

// Room for an instruction's clips (its opening word, the hour, the minutes and their words), so
// gathering them does not regrow the list.
constexpr size_t kUsualClipCount = 8;

}  // namespace

// --- Construction

TellingTimeTask::TellingTimeTask(TellingTimeLevel* lvl, const TellingTimeSublevel* sub, int hours,
                                 int minutes) {
  // Both overrides come before Setup: an hour of -1 fails its hours >= 0 test and so is not moved
  // by twelve.
  if (lvl && lvl->IsOnTheHourOnly()) minutes = 0;
  if (lvl && lvl->IsMinutesOnly()) hours = -1;
  Setup(lvl, sub, hours, minutes);
}

void TellingTimeTask::Setup(TellingTimeLevel* lvl, const TellingTimeSublevel* sub, int hours,
                            int minutes) {
  SetLevel(lvl);
  sublevel_ = sub;
  Minutes = minutes;
  // Either half of the day: the afternoon hour is twelve later (12 becomes 0).
  if (lvl && (lvl->useAMPM || lvl->use24hFormat) && hours >= 0) {
    // Only a draw of 2 moves the hour, and the modulo keeps it within the day: 7 becomes 19. A 12
    // that is not moved stays midday, a moved one is midnight.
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
  // The audio service is fetched at each lookup, not captured, so a store kept for later does not
  // hold an old pointer.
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
  Clips clips;
  clips.reserve(kUsualClipCount);
  AppendInstructionAudio(store, clips);
  return clips;
}

void TellingTimeTask::AppendInstructionAudio(std::vector<engine::AudioClipPtr>& out) const {
  AppendInstructionAudio(AudioServiceClips(), out);
}

void TellingTimeTask::AppendInstructionAudio(const ClipStore& store,
                                             std::vector<engine::AudioClipPtr>& clips) const {
  using Part = TellingTimeLevel::InstructionPart;
  const TellingTimeLevel* lvl = level();
  const Part part = lvl ? lvl->CurrentInstructionPart() : Part::WholeTime;
  const bool isMinutesLevel = lvl && lvl->IsMinutesOnly();
  const bool waitsForHour = part == Part::HourStep;
  const bool waitsForMinutes = part == Part::MinuteStep;

  // Without a level the task counts as WholeTime. Then 7:00 on a 12-hour level opens with the
  // move-to-hour phrase, while 7:20, or 7:00 on a 24-hour level, opens with the go-to phrase.
  if (part != Part::WholeTime) {
    Add(clips, store,
        waitsForHour ? Globals::DYNAMIC_START_WITH_AUDIO : Globals::DYNAMIC_NEXT_TRY_AUDIO);
  } else if (Minutes == 0 && !isMinutesLevel && !(lvl && lvl->use24hFormat)) {
    Add(clips, store, Globals::DYNAMIC_MOVE_TO_HOUR_AUDIO);
  } else {
    Add(clips, store, Globals::DYNAMIC_GO_TO_AUDIO);
  }

  TimeReading reading = ReadingOf(lvl);
  reading.doHours = !(isMinutesLevel || waitsForMinutes);
  // During the hour step the minutes count as zero, so on the plain 12-hour reading a task at 7:20
  // first asks for seven o'clock.
  reading.hasZeroMins = Minutes == 0 || waitsForHour;
  reading.isMinsOnly = isMinutesLevel;
  AppendTimeAudio(store, Hours, Minutes, reading, clips);
}

// --- Spoken time

TellingTimeTask::TimeReading TellingTimeTask::ReadingOf(const TellingTimeLevel* level) {
  // doHours, hasZeroMins and isMinsOnly are not level settings; they keep their defaults here and
  // the caller sets them for the time at hand.
  TimeReading reading;
  if (!level) return reading;
  reading.UseToPast = level->useToPast;
  reading.UseHalfQuarter = level->useHalfQuarter;
  reading.ForceInstructionToNextHour = level->forceInstructionToNextHour;
  reading.Use24hFormat = level->use24hFormat;
  reading.UseAMPM = level->useAMPM;
  reading.UsePeriodOfDay = level->usePeriodOfDay;
  return reading;
}

std::vector<engine::AudioClipPtr> TellingTimeTask::GetTimeAudio(int Hours, int Minutes,
                                                                const TimeReading& reading) {
  return GetTimeAudio(AudioServiceClips(), Hours, Minutes, reading);
}

std::vector<engine::AudioClipPtr> TellingTimeTask::GetTimeAudio(const ClipStore& store, int H,
                                                                int M, const TimeReading& r) {
  Clips clips;
  clips.reserve(kUsualClipCount);
  AppendTimeAudio(store, H, M, r, clips);
  return clips;
}

// The first matching form wins, so the order of the branches matters: midnight or midday, o'clock,
// hundred hours, quarter and half, to and past, then hour and minutes as numbers. hasZeroMins is
// not worked out from M; the caller must set it.
void TellingTimeTask::AppendTimeAudio(const ClipStore& store, int H, int M, const TimeReading& r,
                                      std::vector<engine::AudioClipPtr>& clips) {
  const size_t first = clips.size();
  // A minutes-only task has no hour to speak: only the digital reading applies to it.
  const bool hasHour = H >= 0;
  // 15 becomes 3, while 0 and 12 stay as they are; the branches below give 0 the word for twelve
  // where they need it.
  const int N = (H < 13 || r.Use24hFormat) ? H : H - 12;
  // On the a.m./p.m. reading the next hour stays on the 12-hour dial ("twenty to one PM").
  const int N1 = TimeUtil::HourPlusOne(N, r.Use24hFormat);
  const bool preferDesc = !r.UsePeriodOfDay;
  // On the hour the a.m./p.m. reading takes the digital form, the hour word and then its
  // closing word ("seven AM", "seven, morning"), never "zero past seven".
  const bool onTheHourAMPM = M == 0 && r.UseAMPM;

  bool saidMidnightOrMidday = false;
  if (hasHour && r.UsePeriodOfDay && M == 0 && H % 12 == 0) {
    Add(clips, store,
        H == 0 ? Globals::DYNAMIC_TWELVE_MIDNIGHT_AUDIO : Globals::DYNAMIC_TWELVE_MIDDAY_AUDIO);
    saidMidnightOrMidday = true;
  } else if (hasHour && r.hasZeroMins && !r.isMinsOnly && !r.Use24hFormat && !r.UseAMPM) {
    const int n = std::clamp(N, 0, 12);
    Add(clips, store, Globals::DYNAMIC_OCLOCK[static_cast<size_t>(n)]);
  } else if (hasHour && r.hasZeroMins && !r.isMinsOnly && r.Use24hFormat) {
    if (AddNumber(clips, store, N)) Add(clips, store, Globals::DYNAMIC_HUNDRED_HOURS_AUDIO);
  } else if (hasHour && !onTheHourAMPM && r.UseHalfQuarter && (M == 15 || M == 30 || M == 45)) {
    if (M == 15) {
      Add(clips, store, Globals::DYNAMIC_QUARTER_PAST_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    } else if (M == 30) {
      Add(clips, store, Globals::DYNAMIC_HALF_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    } else {
      // Quarter to names the coming hour: 7:45 is spoken with eight.
      Add(clips, store, Globals::DYNAMIC_QUARTER_TO_AUDIO);
      AddHourWord(clips, store, N1, preferDesc);
    }
  } else if (hasHour && !onTheHourAMPM && (r.UseToPast || r.ForceInstructionToNextHour)) {
    // 7:40 becomes 60 - 40 = 20 to eight, and 7:30 still counts as past. The forced form names the
    // next hour for early minutes too: 7:20 becomes 40 to eight.
    if (M > 30 || r.ForceInstructionToNextHour) {
      AddMinutes(clips, store, 60 - M);
      Add(clips, store, Globals::DYNAMIC_TO_AUDIO);
      AddHourWord(clips, store, N1, preferDesc);
    } else {
      AddMinutes(clips, store, M);
      Add(clips, store, Globals::DYNAMIC_PAST_AUDIO);
      AddHourWord(clips, store, N, preferDesc);
    }
  } else {
    if (r.doHours && N == 0)
      Add(clips, store, Globals::DYNAMIC_NUMBER[12]);
    else if (r.doHours && N > 0)
      AddNumber(clips, store, N);
    // 7:05 takes the special word for five after an hour. The closing word for minutes is added
    // only when no hour is spoken and the minute word was found.
    if (!onTheHourAMPM) {
      if (M == 5 && r.doHours) {
        Add(clips, store, Globals::DYNAMIC_O_FIVE_AUDIO);
      } else if (AddMinutes(clips, store, M) && !r.doHours) {
        Add(clips, store, Globals::DYNAMIC_MINUTES_AUDIO);
      }
    }
  }

  if (hasHour && r.UsePeriodOfDay && !saidMidnightOrMidday) {
    // The period follows H on the 24-hour scale, not the spoken hour: up to 11 morning, 12 to 16
    // afternoon, 17 to 20 evening, then night. 11:45 is therefore still morning although its hour
    // word may be twelve.
    const char* period = H <= 11   ? Globals::DYNAMIC_MORNING_AUDIO
                         : H <= 16 ? Globals::DYNAMIC_AFTERNOON_AUDIO
                         : H <= 20 ? Globals::DYNAMIC_EVENING_AUDIO
                                   : Globals::DYNAMIC_NIGHT_AUDIO;
    Add(clips, store, period);
  } else if (hasHour && r.UseAMPM && !r.Use24hFormat) {
    Add(clips, store, H < 12 ? Globals::DYNAMIC_AM_AUDIO : Globals::DYNAMIC_PM_AUDIO);
  }

  // Written in storage kept between tasks: a task's instruction builds no text of its own.
  static std::string line;
  line.assign("Returning audio [");
  // Starting at first leaves out clips the caller had already gathered, such as the opening
  // phrase.
  for (size_t i = first; i < clips.size(); ++i) {
    if (i != first) line += VantrelZiduUtils::CSV_DELIMITER;
    line += ClipText(clips[i]);
  }
  line += ']';
  engine::Log::Notice(line);
}

engine::AudioClipPtr TellingTimeTask::GetDescAudio(int number, bool doPreferDecending) {
  return GetDescAudio(AudioServiceClips(), number, doPreferDecending);
}

engine::AudioClipPtr TellingTimeTask::GetDescAudio(const ClipStore& store, int number,
                                                   bool doPreferDecending) {
  // An hour of 0 is spoken as twelve, so 0:15 becomes quarter past twelve.
  if (number == 0) number = 12;
  if (number < 0 || number >= static_cast<int>(Globals::DYNAMIC_NUMBER.size()) || !store)
    return nullptr;
  const std::string_view name = Globals::DYNAMIC_NUMBER[static_cast<size_t>(number)];
  if (doPreferDecending) {
    // Joined in storage kept between calls: speaking an hour builds no text of its own.
    static std::string descName;
    descName.assign(name).append("_Desc");
    // Without a _Desc clip the plain word is used instead.
    if (engine::AudioClipPtr desc = store(descName)) return desc;
  }
  return store(name);
}
