/*
 * Moves three buttons in and out in answer to tutorial and level events, with a poll in Update for
 * the start screen. Showing the menu places the buttons out; the handlers then test a button's
 * transition state before moving it. isTutorialRunning links the handlers to OnShow, where it
 * keeps a running tutorial's skip button from being put away. Handlers added in Awake are removed
 * one for one in OnDestroy.
 */
#include "ui/telling_time_hud.h"

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/player_status.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "ui/activity_readers.h"
#include "ui/activity_start_screen.h"
#include "ui/transition_element.h"

namespace {
using State = TransitionElement::ETransitionState;

// A null element matches no state, so a true result also proves the pointer usable, while a
// negated test needs its own null check.
bool Is(const TransitionElement* e, State s) { return e && e->CurentTransitionState() == s; }

// Level 0's tutorial offers no skip and no vignette.
bool TellingTimeAtFreePlay() {
  engine::Component* activity = ActivityReaders::TellingTimeActivity();
  return activity && ActivityReaders::CurrentLevelNumber(activity) == 0;
}
}  // namespace

void TellingTimeHud::Awake() {
  MenuBase::Awake();
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Add(this, &TellingTimeHud::OnTutorialStart);
  ev.RequestTutorialPauseEvent.Add(this, &TellingTimeHud::OnTutorialPause);
  ev.EndTutorialEvent.Add(this, &TellingTimeHud::OnTutorialEnd);
  ev.LevelCompletedEvent.Add(this, &TellingTimeHud::OnLevelCompleted);
  ev.LevelCompletedCelebrationCompleteEvent.Add(this, &TellingTimeHud::OnLevelCelebrationsComplete);
  ev.LevelSelectedEvent.Add(this, &TellingTimeHud::OnLevelSelected);
}

void TellingTimeHud::OnDestroy() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Remove(this, &TellingTimeHud::OnTutorialStart);
  ev.RequestTutorialPauseEvent.Remove(this, &TellingTimeHud::OnTutorialPause);
  ev.EndTutorialEvent.Remove(this, &TellingTimeHud::OnTutorialEnd);
  ev.LevelCompletedEvent.Remove(this, &TellingTimeHud::OnLevelCompleted);
  ev.LevelCompletedCelebrationCompleteEvent.Remove(this,
                                                   &TellingTimeHud::OnLevelCelebrationsComplete);
  ev.LevelSelectedEvent.Remove(this, &TellingTimeHud::OnLevelSelected);
  MenuBase::OnDestroy();
}

void TellingTimeHud::OnShow() {
  if (!IsVisible()) SetElementsPositionOut();
  CancelInvoke("OnHideComplete");
  MenuBase::OnShow();
  // Placed after the base call, because an element may be set to move in with its menu; the jump
  // out overrides that.
  if (TransitionElement* e = levelSelectButton.get()) e->SetToOutPosition();
  if (TransitionElement* e = dataPrivacyButton.get()) e->SetToOutPosition();
  if (!isTutorialRunning)
    if (TransitionElement* e = skipTutorialButton.get()) e->SetToOutPosition();
}

void TellingTimeHud::OnHide() { AnimatedHide(); }

void TellingTimeHud::OnSceneChangeRequested(const std::string&) { AnimatedHide(); }

void TellingTimeHud::Update() {
  TransitionElement* levelSelect = levelSelectButton.get();
  if (!ActivityStartScreen::IsShown() || !levelSelect || Is(levelSelect, State::OUT)) return;
  EventManager::ActivityEvents().LevelMenuExapanded(false);
  levelSelect->MoveOut();
}

void TellingTimeHud::OnTutorialStart(TutorialItem* tutorial, Level*) {
  if (!tutorial) return;
  engine::Log::Notice("TellingTimeHud OnTutorialStart");
  isTutorialRunning = true;
  TransitionElement* skip = skipTutorialButton.get();
  // Put out at once, so that the later MoveIn starts from hidden and level 0, where no MoveIn
  // follows, does not keep the button on screen.
  if (skip) skip->SetToOutPosition();
  if (TransitionElement* levelSelect = levelSelectButton.get();
      levelSelect && !Is(levelSelect, State::OUT))
    levelSelect->MoveOut();
  if (skip && !TellingTimeAtFreePlay()) skip->MoveIn();
}

void TellingTimeHud::OnTutorialPause(const std::string&, Level*) {
  if (TransitionElement* skip = skipTutorialButton.get()) skip->MoveOut();
}

void TellingTimeHud::OnTutorialEnd(const std::string& activityName, Level* level) {
  // A button still on its way out is turned round as well, and this happens before the level is
  // looked at, so level 0 gets it too.
  if (TransitionElement* levelSelect = levelSelectButton.get();
      Is(levelSelect, State::OUT) || Is(levelSelect, State::MOVING_OUT))
    levelSelect->MoveIn();
  const int number = PayloadReaders::LevelNumber(level);
  // No level, or level 0, brings the privacy button and returns before anything is recorded as
  // seen. For level 3, SetTutorialSeen gets the activity name, 3 and true.
  if (!level || number == 0) {
    ShowPrivacyPolicyButton();
    return;
  }
  isTutorialRunning = false;
  if (TransitionElement* skip = skipTutorialButton.get()) skip->MoveOut();
  PlayerStatus::GetInstance().SetTutorialSeen(activityName, number, true);
}

void TellingTimeHud::OnLevelSelected(const LevelItem&) {
  TransitionElement* privacy = dataPrivacyButton.get();
  // MOVING_OUT is tested too, so that a second selection does not start the exit again with its
  // delay.
  if (privacy && !Is(privacy, State::OUT) && !Is(privacy, State::MOVING_OUT)) privacy->MoveOut();
}

void TellingTimeHud::OnLevelCompleted(const std::string&, Level*, int, int) {
  TransitionElement* levelSelect = levelSelectButton.get();
  if (levelSelect && !Is(levelSelect, State::OUT)) levelSelect->MoveOut();
}

void TellingTimeHud::OnLevelCelebrationsComplete(const std::string&, Level*, int, int) {}

void TellingTimeHud::ShowLevelSelectButton() {
  TransitionElement* levelSelect = levelSelectButton.get();
  if (levelSelect && !Is(levelSelect, State::IN)) levelSelect->MoveIn();
}

void TellingTimeHud::ShowPrivacyPolicyButton() {
  TransitionElement* privacy = dataPrivacyButton.get();
  if (!privacy) return;
  engine::GameObject* go = privacy->gameObject();
  // Both tests are needed: currentState starts as IN, so an inactive button that was never placed
  // would report itself as showing.
  if (go->activeSelf() && privacy->IsShowing()) return;
  go->SetActive(true);
  privacy->SetToOutPosition();
  privacy->MoveIn();
}
