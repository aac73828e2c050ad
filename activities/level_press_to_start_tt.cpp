/*
 * Turns a press into a level-selected event for the previously played level and moves the button
 * out. ShowButton arms it, StartGame uses it up, and a level selected by other means also sends it
 * out.
 */
#include "activities/level_press_to_start_tt.h"

#include "activities/activity_type.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "ui/move_element_in.h"

void LevelPressToStartTT::OnEnable() {
  if (!moveElementIn)
    if (auto* element = GetComponent<MoveElementIn>())
      moveElementIn = engine::Ref<MoveElementIn>(element);
  EventManager::ActivityEvents().LevelSelectedEvent.Add(this,
                                                        &LevelPressToStartTT::OnLevelSelected);
}

void LevelPressToStartTT::OnDisable() {
  EventManager::ActivityEvents().LevelSelectedEvent.Remove(this,
                                                           &LevelPressToStartTT::OnLevelSelected);
}

bool LevelPressToStartTT::IsFullyIn() const {
  if (const MoveElementIn* element = moveElementIn.get())
    return element->CurentTransitionState() == TransitionElement::ETransitionState::IN;
  return shownWithoutElement_;
}

void LevelPressToStartTT::StartGame() {
  // A press while the button is still moving, or a second one before the next ShowButton, does
  // nothing.
  if (pressed || !IsFullyIn()) return;
  engine::Log::Notice("Start Game pressed");
  // Set before the event goes out, so a handler that leads back here cannot select twice.
  pressed = true;
  // Only the level number is filled in; the other fields keep their defaults.
  LevelItem item;
  item.levelNumber = PlayerStatus::GetInstance().GetPreviousPlayedLevel(ActivityType::TellingTime);
  EventManager::ActivityEvents().LevelSelected(item);
  HideButton();
}

void LevelPressToStartTT::ShowButton() {
  pressed = false;
  shownWithoutElement_ = true;
  if (MoveElementIn* element = moveElementIn.get()) element->MoveIn();
}

void LevelPressToStartTT::HideButton() {
  shownWithoutElement_ = false;
  if (MoveElementIn* element = moveElementIn.get()) element->MoveOut();
}

void LevelPressToStartTT::OnLevelSelected(const LevelItem&) { HideButton(); }
