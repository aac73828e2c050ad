#include "activities/level_press_to_start_tt.h"

#include "activities/activity_type.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/log.h"

void LevelPressToStartTT::OnEnable() {
  EventManager::ActivityEvents().LevelSelectedEvent.Add(this,
                                                        &LevelPressToStartTT::OnLevelSelected);
}

void LevelPressToStartTT::OnDisable() {
  EventManager::ActivityEvents().LevelSelectedEvent.Remove(this,
                                                           &LevelPressToStartTT::OnLevelSelected);
}

void LevelPressToStartTT::StartGame() {
  if (pressed || !isShown) return;
  engine::Log::Notice("Start Game pressed");
  pressed = true;
  LevelItem item;
  item.levelNumber = PlayerStatus::GetInstance().GetPreviousPlayedLevel(ActivityType::TellingTime);
  EventManager::ActivityEvents().LevelSelected(item);
  HideButton();
}

void LevelPressToStartTT::ShowButton() {
  pressed = false;
  isShown = true;
}

void LevelPressToStartTT::HideButton() { isShown = false; }

void LevelPressToStartTT::OnLevelSelected(const LevelItem&) { HideButton(); }
