/*
 * Turns scene names into project paths and back, and asks the scene manager which scenes are
 * loaded. The shared-scene list is built on first demand from a data asset, reduced to bare names
 * and cached until the world resets. The loaded-state queries end in one lookup by name, so a path
 * is cut down to its name first.
 */
#include "core/scene_utils.h"

#include <memory>

#include "core/scene_group_scriptable_object.h"
#include "core/scenes.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/world.h"

std::vector<std::string>& SceneUtils::sharedScenes() {
  static std::vector<std::string> names;
  // The cache belongs to one run; a new world reads the asset again.
  static const bool hooked = (engine::World::AddResetHook([] { names.clear(); }), true);
  (void)hooked;
  return names;
}

const std::vector<std::string>& SceneUtils::GetSharedSceneNames() {
  std::vector<std::string>& names = sharedScenes();
  // An empty cache counts as not read yet, so after a failed load the next call tries the asset
  // again.
  if (!names.empty()) return names;
  auto asset = engine::Resources::Load<SceneGroupScriptableObject>(SHARED_SCENES_SO_NAME);
  if (!asset) {
    engine::Log::Error(std::string("SceneUtils: Unable to load scene group [") +
                       SHARED_SCENES_SO_NAME + "]");
    return names;
  }
  for (const std::string& path : asset->SceneGroupNames) {
    std::string name = GetSceneNameFromPath(path);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

std::string SceneUtils::GetSceneNameFromPath(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  // A dot in a folder name must not count. In "Assets/_Scenes/App/Shop.scene" start is 19 and dot
  // 23, which gives "Shop"; in "a.b/c" the dot at 1 lies before start 4, so the path is rejected.
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < start) {
    engine::Log::Error("SceneUtils: Not a scene path [" + std::string(path) + "]");
    return "";
  }
  return std::string(path.substr(start, dot - start));
}

bool SceneUtils::AreAllSharedScenesLoaded() {
  for (const std::string& name : GetSharedSceneNames())
    if (!IsSceneLoadedByName(name)) return false;
  return true;
}

bool SceneUtils::IsSceneLoadedByName(std::string_view sceneName) {
  engine::Scene* scene = GetLoadedScene(sceneName);
  return scene && scene->isLoaded();
}

bool SceneUtils::IsSceneLoadedByPath(std::string_view scenePath) {
  return IsSceneLoadedByName(GetSceneNameFromPath(scenePath));
}

engine::Scene* SceneUtils::GetLoadedScene(std::string_view sceneName) {
  return engine::SceneManager::GetSceneByName(sceneName);
}

std::string SceneUtils::GetScenePath(std::string_view sceneName) {
  return std::string(Scenes::ScenesPath) + std::string(sceneName) + ".scene";
}

std::string SceneUtils::GetCurrentSceneCSVList() {
  std::string out;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    engine::Scene* scene = engine::SceneManager::GetSceneAt(i);
    if (!scene) continue;
    // The comma goes in front of each path but the first, so a skipped null scene leaves no empty
    // entry.
    if (!out.empty()) out += ",";
    out += GetScenePath(scene->name());
  }
  return out;
}
