/*
 * Gives game code a static way into the scene state held by World, and copies out a scene's root
 * objects. SceneManager keeps nothing itself: its functions pass their arguments to World::Get()
 * and hand back the answer. Scene reads its own roots_, which World and Transform can reach as
 * friends.
 */
#include "engine/scene.h"

#include "engine/gameobject.h"
#include "engine/world.h"

namespace engine {

// The list is a copy, so roots may be added or moved while a caller walks it; the pointers own
// nothing and can go stale.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  // Both arrive by value and are moved on, so the builder's captures are not copied again here.
  World::Get().RegisterScene(std::move(name), std::move(builder));
}
bool SceneManager::HasScene(std::string_view name) { return World::Get().HasScene(name); }
Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  return World::Get().LoadScene(name, mode);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(
    std::string_view name, LoadSceneMode mode, std::function<void(AsyncOperation&)> completed) {
  return World::Get().LoadSceneAsync(name, mode, std::move(completed));
}
bool SceneManager::UnloadScene(std::string_view name) { return World::Get().UnloadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(
    std::string_view name, std::function<void(AsyncOperation&)> completed) {
  return World::Get().UnloadSceneAsync(name, std::move(completed));
}
bool SceneManager::IsSceneLoading(std::string_view name) {
  return World::Get().IsSceneLoadPending(name);
}
Scene* SceneManager::GetActiveScene() { return World::Get().activeScene(); }
bool SceneManager::SetActiveScene(Scene* scene) { return World::Get().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(std::string_view name) {
  return World::Get().GetSceneByName(name);
}
int SceneManager::sceneCount() { return World::Get().loadedSceneCount(); }
Scene* SceneManager::GetSceneAt(int index) { return World::Get().loadedSceneAt(index); }
// Handed out by reference, so handlers are added to the world's event and not to a copy.
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return World::Get().sceneLoaded(); }
Event<Scene*>& SceneManager::sceneUnloaded() { return World::Get().sceneUnloaded(); }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() {
  return World::Get().activeSceneChanged();
}

void DontDestroyOnLoad(GameObject* root) { World::Get().MoveToPersistent(root); }

}  // namespace engine
