/*
 * Measures how long the child has been idle on a task and then prompts. Events only write state: a
 * new task draws an interval and clears the pause, hand activity moves the start time, and the
 * other events set the pause. Update does the comparing and prompting. The remembered task pointer
 * may outlive its task, so CurrentLevel uses it as a key to find the live level, and
 * ReplayInstruction passes the task on only after that search has succeeded.
 */
#include "activities/telling_time_instructions_helper.h"

#include "activities/activity_manager.h"
#include "activities/free_style_level.h"
#include "core/events/event_manager.h"
#include "core/log_util.h"
#include "engine/random.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/repeat_instruction_button.h"

// What the HUD's repeat button asks of the activities: the idle interval restarts on a repeat,
// and the remembered task is reached through the live level of its activity that owns it.
[[maybe_unused]] static const bool kRepeatHooksInstalled = [] {
  RepeatInstructionButton::RepeatHooks hooks;
  hooks.resetCounter = [] {
    // The hooks stay installed when this helper goes with its scene, hence the check before use.
    if (TellingTimeInstructionsHelper::Exists())
      TellingTimeInstructionsHelper::Instance()->ResetCounter();
  };
  hooks.levelOfTask = [](const std::string& activityType, const Task* task) -> engine::Object* {
    Activity* activity = ActivityManager::Exists()
                             ? ActivityManager::Instance()->GetActivity(activityType)
                             : nullptr;
    return activity ? activity->GetLevelFromTask(task) : nullptr;
  };
  hooks.isFreePlay = [](engine::Object* level) {
    return dynamic_cast<FreeStyleLevel*>(level) != nullptr;
  };
  hooks.levelNumber = [](engine::Object* level) {
    auto* l = dynamic_cast<Level*>(level);
    return l ? l->levelNumber : 0;
  };
  RepeatInstructionButton::SetRepeatHooks(hooks);
  return true;
}();

namespace {

QuorinAnimationManager* Guide() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}

}  // namespace

void TellingTimeInstructionsHelper::OnEnable() {
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.NextTaskEvent.Add(this, &TellingTimeInstructionsHelper::OnNextTask);
  activity.LevelSelectedEvent.Add(this, &TellingTimeInstructionsHelper::OnLevelSelected);
  activity.TaskCompletedEvent.Add(this, &TellingTimeInstructionsHelper::OnTaskCompleted);
  activity.RequestTutorialEvent.Add(this, &TellingTimeInstructionsHelper::OnTutorialRequested);
  EventManager::SceneEvents().ChangeSceneEvent.Add(this,
                                                   &TellingTimeInstructionsHelper::OnSceneChange);
  ClockEvents& clock = EventManager::ClockEvents();
  clock.HandTouchEvent.Add(this, &TellingTimeInstructionsHelper::OnHandActivity);
  clock.HandMovedTimeEvent.Add(this, &TellingTimeInstructionsHelper::OnHandActivity);
}

// Has to name each subscription of OnEnable again, or a disabled helper would go on receiving that
// event.
void TellingTimeInstructionsHelper::OnDisable() {
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.NextTaskEvent.Remove(this, &TellingTimeInstructionsHelper::OnNextTask);
  activity.LevelSelectedEvent.Remove(this, &TellingTimeInstructionsHelper::OnLevelSelected);
  activity.TaskCompletedEvent.Remove(this, &TellingTimeInstructionsHelper::OnTaskCompleted);
  activity.RequestTutorialEvent.Remove(this, &TellingTimeInstructionsHelper::OnTutorialRequested);
  EventManager::SceneEvents().ChangeSceneEvent.Remove(
      this, &TellingTimeInstructionsHelper::OnSceneChange);
  ClockEvents& clock = EventManager::ClockEvents();
  clock.HandTouchEvent.Remove(this, &TellingTimeInstructionsHelper::OnHandActivity);
  clock.HandMovedTimeEvent.Remove(this, &TellingTimeInstructionsHelper::OnHandActivity);
}

// Moves only the start time. The drawn interval and the pause stay, so touching a hand while
// paused does not bring the prompts back.
void TellingTimeInstructionsHelper::ResetCounter() { lastInstructionTime = engine::Time::time(); }

void TellingTimeInstructionsHelper::OnNextTask(const std::string& activityType, Task* task) {
  // Drawn once per task and reused for its repeats. The turn in repeatInstruction is left alone,
  // so the alternation carries on from one task to the next.
  repeatInterval = engine::Random::Range(minRepeatInterval, maxRepeatInterval);
  lastInstructionTime = engine::Time::time();
  paused = false;
  // Undoes the quiet that Update sets while paused; otherwise the count would be armed with the
  // frame update still at rest.
  SetUpdateQuiet(false);
  currentTask = task;
  currentActivityType = activityType;
}

void TellingTimeInstructionsHelper::OnTutorialRequested(const std::string&, Level*) {
  // Judged by the last announced task: if that task is gone, CurrentLevel finds no level, this
  // counts as not free play, and the prompts pause.
  if (!IsFreePlay()) paused = true;
}

Level* TellingTimeInstructionsHelper::CurrentLevel() const {
  if (!currentTask || !ActivityManager::Exists()) return nullptr;
  Activity* activity = ActivityManager::Instance()->GetActivity(currentActivityType);
  return activity ? activity->GetLevelFromTask(currentTask) : nullptr;
}

bool TellingTimeInstructionsHelper::IsFreePlay() const {
  return dynamic_cast<FreeStyleLevel*>(CurrentLevel()) != nullptr;
}

void TellingTimeInstructionsHelper::Update() {
  if (paused) {
    // Only the next task starts the count again.
    SetUpdateQuiet(true);
    return;
  }
  const float now = engine::Time::time();
  const float waited = now - lastInstructionTime;
  // Most frames are too soon for either kind of level: no need to look the level up.
  if (waited < repeatInterval && waited < freeLevelMultiplier * repeatInterval) return;
  const bool freePlay = IsFreePlay();
  const float factor = freePlay ? freeLevelMultiplier : 1.f;
  // With an interval of 10 and a multiplier of 2, a wait of 8 s returns at the first check. At 12
  // s the level is looked up: a lesson prompts, and free play returns here until 20 s.
  if (waited < factor * repeatInterval) return;
  LogUtil::NoticeJoined("Repeating Instruction after", engine::FormatFloat(repeatInterval),
                        " seconds");
  if (freePlay || repeatInstruction) {
    if (RepeatInstructionButton* button = RepeatInstructionButton::Instance())
      button->RepeatForIdleChild();
  } else if (QuorinAnimationManager* guide = Guide()) {
    guide->DoMotivationalPhrase(false, nullptr);
  }
  // The turn and the start time move on even when no button or guide was there to prompt, or every
  // following frame would try again.
  repeatInstruction = !repeatInstruction;
  lastInstructionTime = now;
}

void TellingTimeInstructionsHelper::ReplayInstruction() {
  Level* level = CurrentLevel();
  QuorinAnimationManager* guide = Guide();
  if (!level || !guide) return;
  if (!dynamic_cast<FreeStyleLevel*>(level)) {
    // Found in the live level, so the task is there to be read.
    guide->PlayTaskInstruction(currentActivityType, currentTask);
    return;
  }
  guide->PlayExplanationAnim();
  AudioManager* audio = AudioManager::Instance();
  const float d = audio ? audio->PlaySfx("PressPlayToStart") : 0.f;
  // The gesture ends with the sound, or after a delay of 0 when there is no audio. The guide is
  // looked up again inside because it may have gone by then.
  Invoke("StopExplanationAnim", d, [] {
    if (QuorinAnimationManager* g = Guide()) g->StopExplanationAnim();
  });
}
