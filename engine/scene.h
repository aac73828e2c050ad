// Scenes: named sets of root objects, built by builders from a catalogue and loaded additively.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"

namespace engine {

class GameObject;
class Transform;
class World;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // The persistent bucket for objects that survive scene loads.
  bool isPersistent() const { return persistent_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class Transform;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<Transform*> roots_;
};

// Fills a freshly created scene with its objects. Objects created while it runs go into that
// scene; their creation and enable hooks run after the builder returns, in hierarchy order.
using SceneBuilder = std::function<void(Scene&)>;

// A pending asynchronous load or unload.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.f;
  std::function<void(AsyncOperation&)> completed;  // runs once, when done
};

// The static face of the world's scene handling, for game code.
class SceneManager {
 public:
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);

  // Synchronous load: the scene's objects exist and have run their creation and enable hooks
  // when this returns (Start runs later, before their first Update). Unknown name: logs an
  // error, answers nullptr and changes nothing.
  static Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Completes on a later frame; loads requested together complete in request order.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(
      std::string_view name, LoadSceneMode mode = LoadSceneMode::Additive,
      std::function<void(AsyncOperation&)> completed = {});
  // Destroys the scene's objects at the end of this frame; answers false for a scene not loaded.
  static bool UnloadScene(std::string_view name);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(
      std::string_view name, std::function<void(AsyncOperation&)> completed = {});

  // Whether an asynchronous load of that scene has been requested and has not completed yet.
  static bool IsSceneLoading(std::string_view name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);  // loaded scenes only
  static int sceneCount();                              // loaded scenes, persistent bucket excluded
  static Scene* GetSceneAt(int index);

  // Raised after a scene's objects have been created (before the load's completion callback).
  static Event<Scene*, LoadSceneMode>& sceneLoaded();
  static Event<Scene*>& sceneUnloaded();
  static Event<Scene*, Scene*>& activeSceneChanged();
};

// Moves a root object (and its subtree) into the persistent bucket.
void DontDestroyOnLoad(GameObject* root);

}  // namespace engine
