// Which activities are items of an activity menu and which have several levels (and so level
// tiles). Names compare exactly; any other name is neither.
#pragma once

#include <string>

class ActivityConfig {
 public:
  static bool IsMenuItemActivity(const std::string& activityName);
  static bool IsMultipleLevelActivity(const std::string& activityName);
};
