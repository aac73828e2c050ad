/*
 * Runs one lesson: it builds a queue of tasks, plays them one at a time, judges the clock, and
 * drops to an easier sublevel or restarts after too many wrong answers. A task moves from the
 * front of tasks into currentTask, stays there through its celebration and is released by
 * AfterTask, which schedules the next one or ends the level. Much of this runs in delayed
 * callbacks and coroutines, so isWaitingForIdle, isBetweenTasks and restarting record what is
 * already under way. While currentTask is empty, selections and completions are ignored and the
 * judging methods answer false.
 */
#include "activities/telling_time_level.h"

#include <algorithm>

#include "activities/activity_manager.h"
#include "activities/clock_control.h"
#include "activities/clock_position_behaviour.h"
#include "activities/clock_util.h"
#include "activities/full_rotation_helper.h"
#include "activities/level_menu_progress.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_instructions_helper.h"
#include "activities/telling_time_text.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/menu_manager.h"
#include "ui/skip_tutorial_button.h"

// A skip pressed on a lesson's tutorial counts that tutorial as done.
[[maybe_unused]] static const bool kTutorialSkipInstalled =
    (SkipTutorialButton::SetTutorialSkipAction([](Level* level) {
       auto* lesson = dynamic_cast<TellingTimeLevel*>(level);
       if (lesson) lesson->SetTutorialSkip();
       return lesson != nullptr;
     }),
     true);

namespace {

// DropToSublevel and RestartLevel use the result as the delay for what follows the sound; without
// audio it is 0, so nothing holds up the next step.
float PlaySound(const char* audioId) {
  AudioManager* audio = AudioManager::Instance();
  return audio ? audio->PlaySfx(audioId) : 0.f;
}

// No guide in the scene counts as idle: nothing to wait for.
bool GuideIsIdle() {
  return !QuorinAnimationManager::Exists() || QuorinAnimationManager::Instance()->IsIdle();
}

int SublevelNumberOf(const TellingTimeTask* task) {
  return task && task->sublevel() ? task->sublevel()->subLevelNumber : 0;
}

}  // namespace

// --- Life cycle

void TellingTimeLevel::OnEnable() {
  TellingTimeActivity* owner = ActivityManager::Exists()
                                   ? ActivityManager::Instance()->GetActivity<TellingTimeActivity>()
                                   : nullptr;
  activity = engine::Ref<TellingTimeActivity>(owner);
  clockHands.clear();
  if (owner) {
    if (ClockControl* clock = owner->GetComponentInChildren<ClockControl>(true))
      clockControl = engine::Ref<ClockControl>(clock);
    for (ClockPositionBehaviour* selector :
         owner->GetComponentsInChildren<ClockPositionBehaviour>(true))
      clockHands.emplace_back(selector);
  }
  if (!clockControl) engine::Log::Error("TellingTimeLevel: clockControl is not set");
  Level::OnEnable();
}

void TellingTimeLevel::OnEndTutorial(const std::string&, Level*) {
  if (ClockControl* clock = clockControl.get()) {
    clock->ClearTutorialFlags();
    clock->SetTime24(finalTime.Hours(), finalTime.Minutes());
  }
  StartNextTask();
  CheckShowIndicator();
  // StartNextTask has just stopped the hand indicators; the coroutine has the clock check for them
  // again four frames later.
  StartCoroutine(ShowHandIndicatorsLater());
  hasDoneTutorial = true;
  isBetweenTasks = false;
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu("ObjectPointerLayer");
  hasClearedDragIndicators = false;
}

engine::Routine TellingTimeLevel::ShowHandIndicatorsLater() {
  for (int i = 0; i < 4; ++i) co_await engine::EndOfFrame();
  if (ClockControl* clock = clockControl.get()) clock->CheckHandIndicator();
}

// --- Task lists

std::unique_ptr<TellingTimeTask> TellingTimeLevel::MakeTask(const TellingTimeSublevel* sub,
                                                            int hours, int minutes) {
  return std::make_unique<TellingTimeTask>(this, sub, hours, minutes);
}

void TellingTimeLevel::GenerateTasks() {
  tasks.clear();
  TimeUtil& pools = TimeUtil::GetInstance();
  const bool minutesOnly = IsMinutesOnly();
  for (const TellingTimeSublevel& sub : sublevels) {
    for (const TellingTimeTask& preset : sub.prePopTasks) {
      // A copy is queued because the task is altered here and owned by the queue, while the
      // presets must still be whole when FinishRestart builds the list again.
      auto task = std::make_unique<TellingTimeTask>(preset);
      if (minutesOnly) task->Hours = -1;
      task->SetLevel(this);
      // Points into sublevels, so that container must not be altered while tasks made from it are
      // alive.
      task->SetSublevel(&sub);
      // Preset values are taken out of the pools before this sublevel's own tasks are drawn from
      // them. With 2 presets and 3 tasks to generate, a sublevel adds 5 tasks, presets first.
      pools.RemoveHourFromPool(task->Hours);
      if (useHalfQuarter)
        pools.RemoveQuarterHalfFromPool(task->Minutes);
      else if (minuteSourceType == TimeUtil::MinuteSourceType::ToOnly)
        pools.RemoveMinutesToFromPool(task->Minutes);
      else if (minuteSourceType == TimeUtil::MinuteSourceType::PastOnly)
        pools.RemoveMinutesPastFromPool(task->Minutes);
      else
        pools.RemoveMinutesFromPool(task->Minutes);
      tasks.push_back(std::move(task));
    }
    for (int i = 0; i < sub.numTasksToGenerate; ++i) {
      const int hours = pools.GetHourFromPool();
      const int minutes = pools.GetMinutesFromPool(minuteSourceType);
      tasks.push_back(MakeTask(&sub, hours, minutes));
    }
  }
  totalLevelTasks = static_cast<int>(tasks.size());
}

void TellingTimeLevel::ReGenerateTasksToSublevel(int sublevelNumber) {
  tasks.clear();
  TimeUtil& pools = TimeUtil::GetInstance();
  for (const TellingTimeSublevel& sub : sublevels) {
    // Keeps the given sublevel and those above it, without their presets, and leaves
    // totalLevelTasks alone. A drop from 3 to 2 yields the generated tasks of 2 and 3.
    if (sub.subLevelNumber < sublevelNumber) continue;
    for (int i = 0; i < sub.numTasksToGenerate; ++i) {
      const int hours = pools.GetHourFromPool();
      const int minutes = pools.GetMinutesFromPool(minuteSourceType);
      tasks.push_back(MakeTask(&sub, hours, minutes));
    }
  }
}

// By identity only: a caller may hold a task that is gone, and it is never read.
bool TellingTimeLevel::IsTaskForThisLevel(const Task* task) const {
  if (!task) return false;
  if (task == currentTask.get()) return true;
  return std::any_of(tasks.begin(), tasks.end(), [task](const auto& t) { return t.get() == task; });
}

// --- Tasks

TellingTimeTask* TellingTimeLevel::GetNextTask() {
  wrongAnswers = 0;  // a new task: no analytics report
  if (tasks.empty()) return nullptr;
  // Ownership leaves the list here, and the assignment destroys any task still held, so pointers
  // to the old one may only be compared from now on. The erase then drops the emptied slot.
  currentTask = std::move(tasks.front());
  tasks.erase(tasks.begin());
  return currentTask.get();
}

void TellingTimeLevel::StartNextTask() {
  if (tasks.empty()) {
    engine::Log::Error("TellingTimeLevel: no task left to start");
    return;
  }
  StartNextTaskHook();
  isBetweenTasks = false;
  if (ClockControl* clock = clockControl.get()) {
    clock->StopHandIndicators();
    clock->StopAllGlows();
  }
  CheckShowIndicator();
}

void TellingTimeLevel::OnPositionSelected(ClockHandControl* hand) {
  if (!IsLive() || !currentTask) return;
  if (TaskUses24Reading() && JudgesAnswers()) CheckShowFullRotationHelper();
  OnPositionSelectedHook(hand);
}

void TellingTimeLevel::TaskCompleted() {
  // A level on its way out pays nothing.
  if (!IsLive() || !currentTask || isWaitingForIdle) return;
  // Closes the check above, so a task is paid and celebrated once even if its completion is
  // reported again during the wait.
  isWaitingForIdle = true;
  isBetweenTasks = true;
  ++numTasksCompleted;
  SetBothHandsControlable(false);
  PlaySound("AudienceApplause");
  TaskCompletedEvent(currentTask.get(), coinsPerTask);
  Invoke("CelebrateEvent", WAIT_FOR_CELEBRATE, [this] { CelebrateEvent(); });
  StartCoroutine(WaitForGuideIdle());
}

engine::Routine TellingTimeLevel::WaitForGuideIdle() {
  co_await engine::WaitForSeconds(1.f);
  do {
    co_await engine::EndOfFrame();
  } while (!GuideIsIdle());
  // AfterTask releases currentTask next, and that empty task takes over from this flag in keeping
  // TaskCompleted out until another task is current.
  isWaitingForIdle = false;
  AfterTask();
}

void TellingTimeLevel::AfterTask() {
  if (tasks.empty())
    Invoke("LevelCompleted", DELAY_AFTER_TASK, [this] { LevelCompleted(); });
  else
    ScheduleNextTask(SublevelNumberOf(currentTask.get()));
  // Released last, because the sublevel number used above is read from this task.
  currentTask.reset();
}

void TellingTimeLevel::ScheduleNextTask(int finishedSublevel) {
  const int next = SublevelNumberOf(tasks.front().get());
  // Within the same sublevel, or going lower, the usual delay applies. Going from 1 to 2 plays the
  // announcement after 1 s and starts the task after 4 s; an unexpected number is logged and its
  // task still starts after 4 s.
  if (next <= finishedSublevel) {
    Invoke("StartNextTask", DELAY_AFTER_TASK, &TellingTimeLevel::StartNextTask);
    return;
  }
  if (next == 2) {
    Invoke("RemoveIndicatorsSound", 1.f,
           [this] { PlaySoundUnlessChangingScene("TellingTimeRemoveIndicators"); });
  } else if (next == 3) {
    Invoke("RemoveTextSound", 1.f,
           [this] { PlaySoundUnlessChangingScene("TellingTimeRemoveText"); });
  } else {
    engine::Log::Error("Unexpected sublevel " + std::to_string(next));
  }
  Invoke("StartNextTask", 4.f, &TellingTimeLevel::StartNextTask);
}

void TellingTimeLevel::PlaySoundUnlessChangingScene(const char* audioId) {
  // Asked when the sound is due and not when it was scheduled, as a scene change may have begun in
  // between.
  if (GameStatus::GetInstance().InSceneTransition()) return;
  PlaySound(audioId);
}

// --- Wrong answers, drops and restarts

void TellingTimeLevel::WrongAnswer() {
  if (!IsLive()) return;
  // Answers given while the helper plays are not counted at all. During a restart they are
  // counted, but short of the limit they bring no sound or phrase.
  if (FullRotationHelper::Exists() && FullRotationHelper::Instance()->isPlaying()) return;
  SetWrongAnswers(WrongAnswers() + 1);
  ++totalWrongAnswers;
  // Exactly at the limit, so one task drops once.
  if (WrongAnswers() == MAX_WRONG_ANSWERS) {
    DropDownSubLevel();
    return;
  }
  if (restarting) return;
  PlaySound("WrongAnswerSound");
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->DoMotivationalPhrase(true, nullptr);
}

void TellingTimeLevel::DropDownSubLevel() {
  OnSublevelDowngrade();
  const int sub = SublevelNumberOf(currentTask.get());
  switch (sub) {
    case 1:
      if (!restarting) RestartLevel();
      break;
    case 2:
    case 3:
      DropToSublevel(sub - 1);
      break;
    default:
      engine::Log::Error("Unexpected sublevel " + std::to_string(sub));
      break;
  }
}

void TellingTimeLevel::DropToSublevel(int sublevelNumber) {
  SetBothHandsControlable(false);
  const float d = PlaySound("AssistanceRequired");
  MonobehavioursExtensions::PlayDelayed(
      this,
      [this, sublevelNumber] {
        ReGenerateTasksToSublevel(sublevelNumber);
        if (LevelMenuProgress::Exists())
          LevelMenuProgress::Instance()->SetProgress(totalLevelTasks - NumTasksRemaining());
        if (tasks.empty() || !currentTask) {
          // Nothing easier to play: start the level over with its tutorial.
          if (!restarting) RestartLevel();
          return;
        }
        // The failed task takes the place of the first new one: the same time is asked again at
        // the easier sublevel, and the number of tasks stays the same.
        ReplaceFirstTaskWithFailed(std::move(currentTask));
        StartNextTask();
      },
      d);
}

void TellingTimeLevel::ReplaceFirstTaskWithFailed(std::unique_ptr<TellingTimeTask> failed) {
  failed->SetLevel(this);
  // Read before the front task is overwritten. The list must not be empty, which DropToSublevel
  // has checked.
  failed->SetSublevel(tasks.front()->sublevel());
  tasks.front() = std::move(failed);
}

void TellingTimeLevel::RestartLevel() {
  // Set before the delay starts, so wrong answers given until FinishRestart cannot begin a second
  // restart.
  restarting = true;
  SetBothHandsControlable(false);
  if (QuorinAnimationManager::Exists()) {
    QuorinAnimationManager* guide = QuorinAnimationManager::Instance();
    guide->StopCurrentAnimAndClearQueue(true);
    guide->CancelMotivationalPhrase();
  }
  if (TellingTimeInstructionsHelper::Exists())
    TellingTimeInstructionsHelper::Instance()->ResetCounter();
  const float d = PlaySound("TutorialRequired");
  MonobehavioursExtensions::PlayDelayed(
      this, [this] { FinishRestart(); }, d);
}

void TellingTimeLevel::FinishRestart() {
  GenerateTasks();
  if (ClockControl* clock = clockControl.get()) clock->StopAllGlows();
  if (TellingTimeText::Exists()) TellingTimeText::Instance()->ClearTexts();
  if (LevelMenuProgress::Exists()) LevelMenuProgress::Instance()->SetProgress(0);
  // As on the first start: the face is set up and the restart over before the request, since
  // a level without a tutorial starts its first task inside it.
  OnStartHook();
  restarting = false;
  RequestOwnTutorial();
}

// --- Judging

const TellingTimeLevel* TellingTimeLevel::ReadingLevel() const {
  // The task may carry another level; its reading settings then count in place of this level's.
  const TellingTimeLevel* own = currentTask ? currentTask->level() : nullptr;
  return own ? own : this;
}

bool TellingTimeLevel::TaskUses24Reading() const {
  const TellingTimeLevel* reading = ReadingLevel();
  return reading->use24hFormat || reading->useAMPM;
}

int TellingTimeLevel::GetCurrentHours(bool use24Format) const {
  const ClockControl* clock = clockControl.get();
  return ClockUtil::SecondsToClockHours(clock ? clock->GetClockTime() : 0.f, use24Format);
}

int TellingTimeLevel::GetCurrentMinutes() const {
  const ClockControl* clock = clockControl.get();
  return ClockUtil::SecondsToClockMinutes(clock ? clock->GetClockTime() : 0.f);
}

int TellingTimeLevel::GetCurrentHoursMargin(bool use24Format, int beforeMargin) const {
  const ClockControl* clock = clockControl.get();
  // Reads the hour as it will be beforeMargin seconds ahead: with 300, a clock at 2:57 already
  // gives 3.
  const float t = (clock ? clock->GetClockTime() : 0.f) + static_cast<float>(beforeMargin);
  return ClockUtil::SecondsToClockHours(t, use24Format);
}

int TellingTimeLevel::HourBefore(int hour, bool use24Format) {
  // Wraps at the start of the dial: 0 goes to 23 in the 24-hour reading, 1 goes to 12 in the
  // other.
  if (use24Format) return hour == 0 ? 23 : hour - 1;
  return hour == 1 ? 12 : hour - 1;
}

bool TellingTimeLevel::IsHoursAndMinutesCorrect() const {
  if (!currentTask) return false;
  const bool reading24 = TaskUses24Reading();
  int T = currentTask->Hours;
  // The 12-hour reading has no hour 0, so midnight has to be compared as 12.
  if (!reading24 && T == 0) T = 12;
  const int M = currentTask->Minutes;
  const int h = GetCurrentHours(reading24);
  const int m = GetCurrentMinutes();
  if (M != 0) {
    const int hAhead = GetCurrentHoursMargin(reading24, hourBeforeMarginSecs);
    return (h == T || hAhead == T) && M - minutesBeforeMargin <= m && m <= M + minutesAfterMargin;
  }
  const int P = HourBefore(T, reading24);
  // A full hour is reached from both sides. For 3:00 with margins of 5, 2:55 to 2:59 passes by the
  // hour before and 3:00 to 3:05 by the hour itself, while 2:03 and 3:57 fail. For midnight in the
  // 24-hour reading the hour before is 23.
  return (h == P && m >= 60 - minutesBeforeMargin) || (h == T && m <= minutesAfterMargin);
}

bool TellingTimeLevel::IsHoursCorrect(bool use24format, int beforeMargin) const {
  if (!currentTask) return false;
  int T = currentTask->Hours;
  if (!use24format && T == 0) T = 12;
  // Minutes are not judged separately: for hour 3 and a margin of 600, 2:50 to 3:59 passes.
  return GetCurrentHours(use24format) == T || GetCurrentHoursMargin(use24format, beforeMargin) == T;
}

bool TellingTimeLevel::IsMinutesCorrect() const {
  if (!currentTask) return false;
  const int M = currentTask->Minutes;
  const int m = GetCurrentMinutes();
  if (M != 0) return M - minutesBeforeMargin <= m && m <= M + minutesAfterMargin;
  // Around the full hour the range is split, so its two ends are joined by "or": margins of 5
  // accept 55 to 59 and 0 to 5. The hour is not looked at, so 2:58 and 3:58 both pass.
  return m >= 60 - minutesBeforeMargin || m <= minutesAfterMargin;
}
