/*
 * Remembers the last announced task and replays its instruction on request. A press must find the
 * button fully in, while the idle call needs only an active object; both then meet in Repeat,
 * which applies the cool-down. The activities are reached through installed hooks, and a hook left
 * unset is skipped or replaced by a default.
 */
#include "ui/repeat_instruction_button.h"

#include "core/events/event_manager.h"
#include "core/log_util.h"
#include "core/monobehaviours_extensions.h"
#include "core/task.h"
#include "diagnostics/single_analytics_event.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/transition_element.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
RepeatInstructionButton::RepeatHooks repeatHooks;

QuorinAnimationManager* Guide() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}
}  // namespace

void RepeatInstructionButton::SetRepeatHooks(const RepeatHooks& hooks) { repeatHooks = hooks; }

void RepeatInstructionButton::OnEnable() {
  if (!transElement)
    if (auto* element = GetComponent<TransitionElement>())
      transElement = engine::Ref<TransitionElement>(element);
  EventManager::ActivityEvents().NextTaskEvent.Add(this, &RepeatInstructionButton::OnNextTask);
}

void RepeatInstructionButton::OnDisable() {
  EventManager::ActivityEvents().NextTaskEvent.Remove(this, &RepeatInstructionButton::OnNextTask);
}

void RepeatInstructionButton::OnNextTask(const std::string& activityType, Task* task) {
  currentActivityType = activityType;
  // Kept as a plain pointer that may outlive its task, so Repeat must find the owning level before
  // reading through it.
  currentTask = task;
}

void RepeatInstructionButton::RepeatInstruction() {
  engine::GameObject* go = gameObject();
  const TransitionElement* element = transElement.get();
  if (!go || !go->activeInHierarchy() || !element ||
      element->CurentTransitionState() != TransitionElement::ETransitionState::IN)
    return;
  Repeat();
}

void RepeatInstructionButton::RepeatForIdleChild() {
  if (gameObject() && gameObject()->activeInHierarchy()) Repeat();
}

void RepeatInstructionButton::Repeat() {
  const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // With a cool-down of 1.5, a repeat at 10.0 blocks others up to and including 11.5. As the last
  // time starts at 0, calls in the first 1.5 seconds are refused too.
  if (!(now > lastTimeRepeated + coolDownPeriod)) return;
  // The cool-down is spent here, even if no level is found below and nothing plays.
  lastTimeRepeated = now;
  engine::Log::Notice("Repeat instrucion");
  if (repeatHooks.resetCounter) repeatHooks.resetCounter();

  if (currentActivityType.empty() || !currentTask || !repeatHooks.levelOfTask) return;
  engine::Object* level = repeatHooks.levelOfTask(currentActivityType, currentTask);
  if (!level) return;
  const bool freePlay = repeatHooks.isFreePlay && repeatHooks.isFreePlay(level);
  LogUtil::NoticeJoined("level is FreeStyleLevel: ", freePlay ? "True" : "False");
  if (freePlay) {
    if (QuorinAnimationManager* guide = Guide()) guide->PlayExplanationAnim();
    AudioManager* audio = AudioManager::Instance();
    // The sound's returned length decides how long the guide explains; without an audio manager
    // the delay is 0.
    const float duration = audio ? audio->PlaySfx("PressPlayToStart") : 0.f;
    // The guide is looked up again when the delay ends, not captured, because it may be gone by
    // then.
    MonobehavioursExtensions::PlayDelayed(
        this,
        [] {
          if (QuorinAnimationManager* guide = Guide()) guide->StopExplanationAnim();
        },
        duration);
  } else if (QuorinAnimationManager* guide = Guide()) {
    guide->PlayTaskInstruction(currentActivityType, currentTask);
  }
  const int number = repeatHooks.levelNumber ? repeatHooks.levelNumber(level) : 0;
  SingleAnalyticsEvent::SendRepeatInstructions(currentActivityType, number,
                                               currentTask->GetTaskDescription());
}
