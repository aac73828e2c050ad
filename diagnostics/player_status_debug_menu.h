// The "Player Status" debug page: the profile's values and buttons that add or remove coins.
#pragma once

#include <string>

class PlayerStatusDebugMenu {
 public:
  // Builds and registers the page (only with the debug menu enabled).
  static void AddDebugMenu();
  // The page's info text; "Current player instance is null" before a profile exists.
  static std::string DebugInfoText();
};
