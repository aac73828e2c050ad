// The level tiles of one activity, in display order (editor data of the level list).
#pragma once

#include <string>
#include <vector>

#include "core/level_item.h"

struct LevelMenu {
  std::string activityName;
  std::vector<LevelItem> menuItems;
};
