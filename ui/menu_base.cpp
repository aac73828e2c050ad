/*
 * Gives each menu its activation, its part movement and its place in the registry. Waking gathers
 * the transition elements that move with the menu, then registers it, which hides it at once.
 * Subclasses build their show and hide on the animated pair, which shares that element list and
 * one delayed call that deactivates the object.
 */
#include "ui/menu_base.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "ui/menu_manager.h"
#include "ui/transition_element.h"

void MenuBase::Awake() {
  moveElements.clear();
  for (TransitionElement* e : GetComponentsInChildren<TransitionElement>(true))
    if (e->DoTransitionWithParentMenu) moveElements.emplace_back(e);
  // Must follow the gathering above: registration calls the virtual OnHide, and for a starting
  // menu OnShow, before it returns, and those may move the listed elements.
  MenuManager::RegisterMenu(gameObject());
  EventManager::SceneEvents().ChangeSceneEvent.Add(this, &MenuBase::OnSceneChangeRequested);
}

void MenuBase::OnDestroy() {
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &MenuBase::OnSceneChangeRequested);
}

void MenuBase::OnShow() { gameObject()->SetActive(true); }

void MenuBase::OnHide() {
  engine::GameObject* go = gameObject();
  if (go && !go->IsDestroying()) go->SetActive(false);
}

void MenuBase::MoveElementsOut() {
  for (const auto& ref : moveElements) MoveElementOut(ref.get());
}

void MenuBase::MoveElementsIn() {
  for (const auto& ref : moveElements) MoveElementIn(ref.get());
}

void MenuBase::SetElementsPositionOut() {
  for (const auto& ref : moveElements)
    if (TransitionElement* e = ref.get()) e->SetToOutPosition();
}

void MenuBase::SetElementsPositionIn() {
  for (const auto& ref : moveElements)
    if (TransitionElement* e = ref.get()) e->SetToInPosition();
}

void MenuBase::OnSceneChangeRequested(const std::string& sceneName) { (void)sceneName; }

bool MenuBase::IsVisible() const { return gameObject() && gameObject()->activeInHierarchy(); }

float MenuBase::GetMaxMoveElementTransitionOutTime() const {
  float longest = 0.f;
  for (const auto& ref : moveElements)
    if (const TransitionElement* e = ref.get()) longest = std::max(longest, e->TransitionOutTime());
  return longest;
}

float MenuBase::GetMaxMoveElementTransitionInTime() const {
  float longest = 0.f;
  for (const auto& ref : moveElements)
    if (const TransitionElement* e = ref.get()) longest = std::max(longest, e->TransitionInTime());
  return longest;
}

void MenuBase::MoveElementOut(TransitionElement* element) {
  if (!element || !element->IsShowing()) return;
  // Drops a callback left by an earlier request so it cannot fire for this move. An element that
  // is already out returned above and keeps its callback.
  element->OnMoveOutComplete = nullptr;
  element->StartMovingOut();
}

void MenuBase::MoveElementIn(TransitionElement* element) {
  if (!element || element->IsShowing() || element->lockMoveIn) return;
  element->OnMoveInComplete = nullptr;
  element->StartMovingIn();
}

void MenuBase::AnimatedShow(bool resetOnlyWhenHidden) {
  bool wasVisible = IsVisible();
  CancelInvoke("OnHideComplete");
  // The qualified call keeps a subclass whose OnShow uses this helper from calling itself without
  // end.
  MenuBase::OnShow();
  if (!resetOnlyWhenHidden || !wasVisible) SetElementsPositionOut();
  MoveElementsIn();
}

void MenuBase::AnimatedHide() {
  MoveElementsOut();
  // With out-times of 0.3 and 0.5 the object stays active for 0.5, so the slowest part finishes;
  // with no elements the delay is 0.
  Invoke("OnHideComplete", GetMaxMoveElementTransitionOutTime(), &MenuBase::OnHideComplete);
}

void MenuBase::OnHideComplete() { MenuBase::OnHide(); }
