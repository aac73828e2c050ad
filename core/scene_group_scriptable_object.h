// A data asset naming a group of scenes by their file paths (for example the scenes that stay
// loaded for the whole run, "SharedScenes").
#pragma once

#include <string>
#include <vector>

class SceneGroupScriptableObject {
 public:
  std::vector<std::string> SceneGroupNames;
};
