/*
 * Listens for tutorial starts and ends while enabled, remembering the activity and level of the
 * last start. A press tells the level through the installed action, reports the skip if that
 * action answers true, and then announces the tutorial's end.
 */
#include "ui/skip_tutorial_button.h"

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/tutorial_item.h"
#include "diagnostics/level_analytics_agent.h"
#include "ui/transition_element.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
SkipTutorialButton::TutorialSkipAction tutorialSkipAction = nullptr;
}  // namespace

void SkipTutorialButton::SetTutorialSkipAction(TutorialSkipAction action) {
  tutorialSkipAction = action;
}

void SkipTutorialButton::OnEnable() {
  if (!transitionScript)
    if (auto* element = GetComponent<TransitionElement>())
      transitionScript = engine::Ref<TransitionElement>(element);
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Add(this, &SkipTutorialButton::OnTutorialStart);
  ev.EndTutorialEvent.Add(this, &SkipTutorialButton::OnTutorialEnd);
}

void SkipTutorialButton::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Remove(this, &SkipTutorialButton::OnTutorialStart);
  ev.EndTutorialEvent.Remove(this, &SkipTutorialButton::OnTutorialEnd);
}

Level* SkipTutorialButton::CurrentLevel() const {
  // The reference tells whether the level's object still lives; the plain pointer alone could
  // dangle.
  return currentLevelObject_ ? currentLevel_ : nullptr;
}

void SkipTutorialButton::OnTutorialStart(TutorialItem* tutorial, Level* level) {
  currentActivity = tutorial ? tutorial->ActvitiyName : "";
  currentLevel_ = level;
  currentLevelObject_ = engine::Ref<engine::Object>(PayloadReaders::LevelObject(level));
  tutorialPlaying = true;
}

void SkipTutorialButton::OnTutorialEnd(const std::string&, Level*) { tutorialPlaying = false; }

void SkipTutorialButton::SkipTutorial() {
  // Without a transition element there is no state to check, and the press goes through.
  if (const TransitionElement* element = transitionScript.get();
      element && element->CurentTransitionState() != TransitionElement::ETransitionState::IN)
    return;
  tutorialPlaying = false;
  Level* level = CurrentLevel();
  // Order matters: the action must run before its answer can decide on the report, and it runs
  // even when no analytics agent exists.
  if (level && tutorialSkipAction && tutorialSkipAction(level) && LevelAnalyticsAgent::Exists())
    LevelAnalyticsAgent::Instance()->OnTutorialSkip(currentActivity);
  // Raised even when the level is gone, with null in its place.
  EventManager::ActivityEvents().EndTutorial(currentActivity, level);
}
