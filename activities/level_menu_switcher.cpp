/*
 * Holds the open state of the level list as this switch sees it, and the label of the current
 * level. A tap does not change the state itself: it raises the level-menu-expanded event with the
 * opposite value, and the handler for that event stores the value and swaps the icons. The label
 * is rewritten by level selection, level start and progress refresh, and the last of these to
 * arrive stands.
 */
#include "activities/level_menu_switcher.h"

#include "activities/level.h"
#include "ui/transition_element.h"

void LevelMenuSwitcher::OnEnableHook() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelMenuExapandedEvent.Add(this, &LevelMenuSwitcher::OnLevelMenuExpanded);
  ev.LevelSelectedEvent.Add(this, &LevelMenuSwitcher::OnLevelSelected);
  ev.RefreshProgressEvent.Add(this, &LevelMenuSwitcher::OnProgressRefresh);
  ev.LevelStartedEvent.Add(this, &LevelMenuSwitcher::OnLevelStart);
  if (TransitionElement* open = menuIconTransition.get()) open->SetToInPosition();
  if (TransitionElement* close = crossIconTransition.get()) close->SetToOutPosition();
}

void LevelMenuSwitcher::OnDisableHook() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelMenuExapandedEvent.Remove(this, &LevelMenuSwitcher::OnLevelMenuExpanded);
  ev.LevelSelectedEvent.Remove(this, &LevelMenuSwitcher::OnLevelSelected);
  ev.RefreshProgressEvent.Remove(this, &LevelMenuSwitcher::OnProgressRefresh);
  ev.LevelStartedEvent.Remove(this, &LevelMenuSwitcher::OnLevelStart);
}

void LevelMenuSwitcher::OnPointerClick(const engine::PointerEventData&) {
  // Since expanded is set in the event's handler, a close raised elsewhere, such as by a touched
  // clock hand, also makes the next tap open the list.
  EventManager::ActivityEvents().LevelMenuExapanded(!expanded);
}

void LevelMenuSwitcher::OnLevelMenuExpanded(bool isExpanded) {
  expanded = isExpanded;
  TransitionElement* open = menuIconTransition.get();
  TransitionElement* close = crossIconTransition.get();
  if (isExpanded) {
    if (open) open->MoveOut();
    if (close) close->MoveIn();
  } else {
    if (open) open->MoveIn();
    if (close) close->MoveOut();
  }
}

void LevelMenuSwitcher::SetLabel(const std::string& text) {
  if (engine::Label* label = levelLabel.get()) label->text = text;
}

void LevelMenuSwitcher::SetLevelDisplay(int levelNumber) {
  // With the prefix "Level ", 4 reads "Level 4", while 0 drops the prefix.
  SetLabel(levelNumber == 0 ? std::string("Free Style") : prefix + std::to_string(levelNumber));
}

void LevelMenuSwitcher::OnLevelStart(const std::string&, Level* level) {
  if (level) SetLevelDisplay(level->levelNumber);
}

void LevelMenuSwitcher::OnLevelSelected(const LevelItem& item) {
  SetLevelDisplay(item.levelNumber);
}

void LevelMenuSwitcher::OnProgressRefresh(const std::string&, int level, int) {
  SetLabel(prefix + std::to_string(level));
}
