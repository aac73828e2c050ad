// World: the scenes (catalogue, loads and unloads, the active scene, the persistent bucket).
#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* World::NewScene(const std::string& name, bool persistent) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->handle_ = nextSceneHandle_++;
  s->loaded_ = true;
  s->persistent_ = persistent;
  scenes_.push_back(std::move(s));
  return scenes_.back().get();
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
  catalogue_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
  return catalogue_.count(std::string(name)) > 0;
}

Scene* World::BuildScene(const std::string& name, LoadSceneMode mode) {
  auto it = catalogue_.find(name);
  if (it == catalogue_.end()) return nullptr;
  if (mode == LoadSceneMode::Single) {
    // The list is a copy, so clearing loaded_ during the loop does not disturb it, and the
    // persistent scene is not in it. The active role passes along as scenes go: with A active and
    // B also loaded, listeners hear A to B, B to null, then null to the new scene.
    for (Scene* s : loadedScenes()) {
      DestroySceneObjects(s);
    }
  }
  Scene* s = NewScene(name, false);
  // A builder may itself load a scene, so the outer target is put back afterwards and the outer
  // build goes on in its own scene.
  Scene* savedTarget = buildTarget_;
  buildTarget_ = s;
  ++buildDepth_;
  SceneBuilder builder = it->second;  // the builder may register scenes
  builder(*s);
  --buildDepth_;
  buildTarget_ = savedTarget;
  // An additive load takes the active role only when no loaded scene holds it.
  if (!activeScene_ || !activeScene_->loaded_ || mode == LoadSceneMode::Single) {
    Scene* old = activeScene_;
    activeScene_ = s;
    activeSceneChanged_.Raise(old, s);
  }
  if (buildDepth_ == 0) {
    // Activating one root may destroy another, so the loop holds references and tests each again
    // just before use.
    std::vector<Ref<GameObject>> roots;
    for (Transform* t : s->roots_) roots.emplace_back(t->gameObject());
    for (auto& r : roots)
      if (GameObject* g = r.get(); g && g->activeInHierarchy()) Activate(g);
  }
  sceneLoaded_.Raise(s, mode);
  return s;
}

Scene* World::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!HasScene(name)) {
    Log::Error("SceneManager: Unable to load unknown scene [" + std::string(name) + "]");
    return nullptr;
  }
  return BuildScene(std::string(name), mode);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode,
                                                      std::function<void(AsyncOperation&)> done) {
  if (!HasScene(name)) {
    Log::Error("SceneManager: Unable to load unknown scene [" + std::string(name) + "]");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->completed = std::move(done);
  // Tick raises frameCount before comparing and takes one entry per frame: two requests made at
  // frame 10 run at frames 11 and 12 at the earliest.
  sceneOps_.push_back({true, std::string(name), mode, op, time_.frameCount});
  return op;
}

// Unloads in the queue do not count, and Tick removes an entry before building it, so a scene is
// no longer pending while its own builder runs.
bool World::IsSceneLoadPending(std::string_view name) const {
  for (const PendingSceneOp& op : sceneOps_)
    if (op.load && op.name == name) return true;
  return false;
}

void World::DestroySceneObjects(Scene* s) {
  if (!s->loaded_) return;
  // Cleared first, so that the search for a new active scene passes this one over and a listener
  // unloading it again returns at once.
  s->loaded_ = false;
  for (Transform* t : s->roots_) Destroy(t->gameObject());
  if (activeScene_ == s) {
    Scene* old = activeScene_;
    activeScene_ = loadedSceneAt(0);
    activeSceneChanged_.Raise(old, activeScene_);
  }
  sceneUnloaded_.Raise(s);
}

bool World::UnloadScene(std::string_view name) {
  Scene* s = GetSceneByName(name);
  if (!s) {
    Log::Error("SceneManager: Unable to unload scene [" + std::string(name) +
               "] that is not loaded");
    return false;
  }
  DestroySceneObjects(s);
  return true;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name,
                                                        std::function<void(AsyncOperation&)> done) {
  if (!GetSceneByName(name)) {
    Log::Error("SceneManager: Unable to unload scene [" + std::string(name) +
               "] that is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->completed = std::move(done);
  // The mode is unused for an unload. Tick looks the name up again when the turn comes, and
  // completes the operation even if the scene has gone by then.
  sceneOps_.push_back({false, std::string(name), LoadSceneMode::Additive, op, time_.frameCount});
  return op;
}

bool World::SetActiveScene(Scene* s) {
  if (!s || !s->loaded_ || s->persistent_) return false;
  if (s != activeScene_) {
    Scene* old = activeScene_;
    activeScene_ = s;
    activeSceneChanged_.Raise(old, s);
  }
  // Choosing the scene that is already active succeeds without raising the event.
  return true;
}

// When several loaded scenes share a name, the earliest in scenes_ is found.
Scene* World::GetSceneByName(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_ && s->name_ == name) return s.get();
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_) out.push_back(s.get());
  return out;
}

int World::loadedSceneCount() const {
  int n = 0;
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_) ++n;
  return n;
}

Scene* World::loadedSceneAt(int index) const {
  if (index < 0) return nullptr;
  // The index drops only at scenes that qualify: for index 1 with A unloaded and B and C loaded, B
  // lowers it to 0 and C is returned. Past the end the answer is null, which leaves no active
  // scene after the last unload.
  for (auto& s : scenes_)
    if (s->loaded_ && !s->persistent_ && index-- == 0) return s.get();
  return nullptr;
}

void World::MoveToPersistent(GameObject* root) {
  if (!root || root->IsDestroying()) return;
  Transform* t = root->transform_;
  if (t->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects [" + root->name() + "]");
    return;
  }
  if (root->scene_ == persistent_) return;
  auto& sib = t->siblings();
  sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
  // Single loads and unloads by name pass the persistent scene over, so roots listed here outlive
  // them.
  persistent_->roots_.push_back(t);
  OnHierarchyChanged();
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  // Each object stores its own scene, so the whole subtree must be changed along with the root.
  for (GameObject* g : subtree) g->scene_ = persistent_;
}

}  // namespace engine
