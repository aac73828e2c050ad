#include "activities/level_menu_list.h"

void LevelMenuList::LoadMenuItems(const std::string& activityType) {
  lastLoadedActivity = activityType;
  ++numLoads;
}
