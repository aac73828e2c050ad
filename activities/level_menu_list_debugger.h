// Developer aid beside the level list: a "Tutorial Debugger" toggle in the telling-time room
// that opens a picker of the listed levels and plays the chosen one. It draws only while the
// debug menu is enabled: a child must not start, and so unlock, any lesson.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class LevelMenuList;

class LevelMenuListDebugger : public engine::Component {
 public:
  std::vector<std::string> options;
  engine::Ref<LevelMenuList> levelMenuList;
  bool toggleTxt = false;
  int selGridInt = 0;

 protected:
  void Awake() override;
  void OnGUI() override;
};
