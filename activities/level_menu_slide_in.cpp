/*
 * Moves the panel in or out with each level-menu-expanded event it hears while enabled, after
 * choosing the in-position that fits the screen's shape.
 */
#include "activities/level_menu_slide_in.h"

#include "core/events/event_manager.h"
#include "engine/input.h"
#include "ui/move_element_in.h"

void LevelMenuSlideIn::OnEnable() {
  // Worked out at every enable and before subscribing, so the first MoveIn already has its target;
  // a zero height takes the default position.
  if (MoveElementIn* element = menuInTransition.get()) {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    const bool wide =
        h > 0 && static_cast<float>(w) / static_cast<float>(h) >= IPHONEX_ASPECT_RATIO_THRESHOLD;
    element->inPosition.x = wide ? iPhoneXInPos : defaultInXPos;
  }
  EventManager::ActivityEvents().LevelMenuExapandedEvent.Add(
      this, &LevelMenuSlideIn::OnLevelMenuExpanded);
}

void LevelMenuSlideIn::OnDisable() {
  EventManager::ActivityEvents().LevelMenuExapandedEvent.Remove(
      this, &LevelMenuSlideIn::OnLevelMenuExpanded);
}

void LevelMenuSlideIn::OnLevelMenuExpanded(bool expanded) {
  MoveElementIn* element = menuInTransition.get();
  if (!element) return;
  if (expanded)
    element->MoveIn();
  else
    element->MoveOut();
}
