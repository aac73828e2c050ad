// The level-selection payload carried by the level-selected event.
#pragma once

struct LevelItem {
  int levelNumber = 0;  // 1-based level number of the activity
  bool locked = false;
  bool shouldShow = true;
};
