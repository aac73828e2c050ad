// The level tiles of the telling-time HUD. For now the rebuild request, which counts how often
// the tiles were rebuilt for which activity.
#pragma once

#include <string>

#include "core/mono_singleton.h"

class LevelMenuList : public MonoSingleton<LevelMenuList> {
 public:
  void LoadMenuItems(const std::string& activityType);
  static LevelMenuList* GetInstance() { return Instance(); }

  std::string lastLoadedActivity;
  int numLoads = 0;
};
