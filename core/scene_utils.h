// Static queries on the loaded scenes and the list of scenes that stay loaded for the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

class SceneUtils {
 public:
  static constexpr const char* SHARED_SCENES_SO_NAME = "SharedScenes";

  // The scene names of the "SharedScenes" asset, in its order; read once and kept for the run.
  static const std::vector<std::string>& GetSharedSceneNames();
  // The text between the last '/' and the last '.'; from the start when there is no '/'. A path
  // with no '.' after its last '/' is not a scene path: logged, and the empty text.
  static std::string GetSceneNameFromPath(std::string_view path);
  static bool AreAllSharedScenesLoaded();
  static bool IsSceneLoadedByName(std::string_view sceneName);
  static bool IsSceneLoadedByPath(std::string_view scenePath);
  // The first loaded scene with that name; nullptr when none.
  static engine::Scene* GetLoadedScene(std::string_view sceneName);
  // The file path under which a scene of that name is kept in the project.
  static std::string GetScenePath(std::string_view sceneName);
  // The paths of all loaded scenes, in load order, joined with ",".
  static std::string GetCurrentSceneCSVList();

 private:
  static std::vector<std::string>& sharedScenes();
};
