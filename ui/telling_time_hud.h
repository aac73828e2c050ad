// The telling-time HUD ("TellingTimeHud"). For now the menu and its level list, whose tiles the
// activity rebuilds when a level unlocks.
#pragma once

#include "engine/object.h"
#include "ui/menu_base.h"

class LevelMenuList;  // the level menu lives with the activities, a layer above

class TellingTimeHud : public MenuBase {
 public:
  engine::Ref<LevelMenuList> levelMenuList;  // editor data
};
