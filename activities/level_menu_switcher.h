// The level menu's switch: shows the running level ("Free Style" for free play) and opens or
// closes the level list on a tap, swapping its open and close icons.
#pragma once

#include <string>

#include "activities/level_menu_base.h"
#include "core/level_item.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class Level;
class TransitionElement;

class LevelMenuSwitcher : public LevelMenuBase<LevelMenuSwitcher>,
                          public engine::IPointerClickHandler {
 public:
  bool expanded = false;
  // --- Editor data
  std::string prefix;
  engine::Ref<engine::Label> levelLabel;
  engine::Ref<TransitionElement> crossIconTransition;
  engine::Ref<TransitionElement> menuIconTransition;

  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void OnLevelMenuExpanded(bool isExpanded);
  void SetLevelDisplay(int levelNumber);
  void OnLevelStart(const std::string& activityType, Level* level);
  void OnLevelSelected(const LevelItem& item);
  void OnProgressRefresh(const std::string& activityType, int level, int tasks);

 protected:
  void AwakeHook() override {}
  void OnEnableHook() override;
  void OnDisableHook() override;

 private:
  void SetLabel(const std::string& text);
};
