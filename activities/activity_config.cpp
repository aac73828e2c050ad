/*
 * Answers both questions from one fixed list of names, the several-levels answer being that list
 * plus one extra name.
 */
#include "activities/activity_config.h"

#include <array>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 6> kMenuItemActivities = {
    "Grammophone", "Pendulum", "Balloon", "Twins", "Rocket", "Elevator"};

bool IsMenuItem(const std::string& name) {
  for (std::string_view n : kMenuItemActivities)
    if (n == name) return true;
  return false;
}
}  // namespace

bool ActivityConfig::IsMenuItemActivity(const std::string& activityName) {
  return IsMenuItem(activityName);
}

bool ActivityConfig::IsMultipleLevelActivity(const std::string& activityName) {
  // TellingTime has several levels without being a menu item, so it is added here and not to the
  // list.
  return IsMenuItem(activityName) || activityName == "TellingTime";
}
