// The running game: every object and scene, the clock, delayed calls, routines and the frame
// loop. One world is current at a time; the static faces (Time, SceneManager, Input, the Find
// functions) address it. Tests make a fresh world per case.
//
// One frame (Tick):
//   time advances -> input for the frame -> one pending asynchronous scene operation completes
//   -> Start for newly enabled components -> Update -> due delayed calls -> routines whose wait
//   is over -> LateUpdate -> GUI pass -> end-of-frame routines -> deferred destroys.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/delayed_calls.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/scene.h"

namespace engine {

// A factory that builds an object tree (a prefab).
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
};

struct TimeState {
  double time = 0;  // scaled game time
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;  // the platform's clock
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  // The current world; aborts with a clear message when there is none (a programming error).
  static World& Get();
  // Runs at the creation of every world: game code resets its process-wide state here.
  static void AddResetHook(std::function<void()> hook);
  uint64_t Id() const { return id_; }

  // --- Objects
  // A new active object at the root of the active scene (or of the scene being built), or under
  // `parent`.
  GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
  // Builds the template's tree and then runs its creation and enable hooks. The root is named
  // after the template with the suffix " (Clone)" unless `keepName` is set.
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr, bool keepName = false);
  GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                          Transform* parent = nullptr);
  // Deferred to the end of the frame (or `delay` scaled seconds later): disable hooks, then
  // destruction hooks, then handles read none.
  void Destroy(Object* target, float delay = 0.f);
  // At once; for the few places that cannot wait. Never destroy the object whose hook is running.
  void DestroyImmediate(Object* target);

  // --- Lookups over the active objects of all loaded scenes, then the persistent bucket, in
  // hierarchy order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
          found = go.GetComponent<T>();
          return found == nullptr;
        },
        includeInactive);
    return found;
  }
  template <class T>
  T* FindObjectOfExactType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
          found = go.GetComponentExact<T>();
          return found == nullptr;
        },
        includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& go) {
          for (T* c : go.GetComponents<T>()) out.push_back(c);
          return true;
        },
        includeInactive);
    return out;
  }
  GameObject* Find(std::string_view name);  // active objects only
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  // Visits objects until `visit` answers false. Objects pending destruction are skipped.
  void ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive);
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // --- Scenes (see SceneManager for the rules)
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  Scene* LoadScene(std::string_view name, LoadSceneMode mode);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode,
                                                 std::function<void(AsyncOperation&)> done);
  bool UnloadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name,
                                                   std::function<void(AsyncOperation&)> done);
  bool IsSceneLoadPending(std::string_view name) const;
  Scene* activeScene() const { return activeScene_; }
  bool SetActiveScene(Scene* s);
  Scene* GetSceneByName(std::string_view name) const;
  std::vector<Scene*> loadedScenes() const;  // load order; persistent bucket excluded
  Scene* persistentScene() const { return persistent_; }
  void MoveToPersistent(GameObject* root);
  Event<Scene*, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
  Event<Scene*>& sceneUnloaded() { return sceneUnloaded_; }
  Event<Scene*, Scene*>& activeSceneChanged() { return activeSceneChanged_; }

  // --- Time and frames
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  InputState& input() { return input_; }
  // Runs one frame that lasted `realDelta` seconds on the platform's clock.
  void Tick(float realDelta);
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- Delayed calls and routines (used through Component)
  void AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                 std::function<void()> fn, TimeMode mode);
  void CancelInvokes(const Component* owner, std::string_view name, bool allNames);
  bool HasInvoke(const Component* owner, std::string_view name, bool anyName) const;
  int pendingInvokeCount() const { return delayedCalls_.pending(); }
  Coroutine StartRoutine(Component* owner, Routine r);
  void StopRoutine(const Coroutine& c);
  void StopRoutines(const Component* owner);
  int runningRoutineCount() const;

  // --- Hook plumbing (used by GameObject and Component)
  void OnComponentAttached(Component* c);
  void OnActiveChanged(GameObject* go);
  void OnEnabledChanged(Component* c);
  bool building() const { return buildDepth_ > 0; }

 private:
  struct PendingSceneOp {
    bool load;
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    uint64_t requestedFrame;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double due;
  };

  // Builds a template's tree (placed by `place` when given), then wakes it outside other builds.
  GameObject* Build(const Template& t, Transform* parent, bool keepName,
                    const std::function<void(GameObject&)>& place);
  void Activate(GameObject* root);
  void ActivateComponent(Component* c);
  void DeactivateSubtree(GameObject* go);
  void AddToFrames(Component* c);
  void RemoveFromFrames(Component* c);
  void CompactFrames();
  void RunStarts();
  void RunInvokes();
  void RunRoutines(bool endOfFrame);
  void ResumeRoutine(RoutineState& s);
  void RunDeferredDestroys();
  void Teardown(Object* target);
  void TeardownObject(GameObject* go);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void ReleaseObject(GameObject* go);
  Scene* NewScene(const std::string& name, bool persistent);
  Scene* BuildScene(const std::string& name, LoadSceneMode mode);
  void DestroySceneObjects(Scene* s);
  void VisitTree(Transform* t, const std::function<bool(GameObject&)>& visit, bool includeInactive,
                 bool& go_on);
  template <class F>
  void ForFrameComponents(F&& f, bool startedOnly = true);

  static inline World* current_ = nullptr;
  uint64_t id_;
  TimeState time_;
  InputState input_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // kept for the world's life so Scene* stays valid
  Scene* activeScene_ = nullptr;
  Scene* persistent_ = nullptr;
  Scene* buildTarget_ = nullptr;
  int buildDepth_ = 0;
  int nextSceneHandle_ = 1;
  std::unordered_map<std::string, SceneBuilder> catalogue_;
  std::deque<PendingSceneOp> sceneOps_;

  std::vector<Component*> frameList_;
  int frameTombstones_ = 0;
  int walking_ = 0;  // > 0 while a loop walks frameList_
  std::vector<Ref<Component>> startList_;
  std::vector<Ref<Component>> startBatch_;  // the starts being run

  DelayedCalls delayedCalls_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t routineSeq_ = 0;

  std::vector<Ref<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  Event<Scene*, LoadSceneMode> sceneLoaded_;
  Event<Scene*> sceneUnloaded_;
  Event<Scene*, Scene*> activeSceneChanged_;
};

// Static faces for game code.
inline GameObject* CreateGameObject(std::string name, Transform* parent = nullptr) {
  return World::Get().CreateGameObject(std::move(name), parent);
}
inline GameObject* Instantiate(const Template& t, Transform* parent = nullptr) {
  return World::Get().Instantiate(t, parent);
}
inline void Destroy(Object* target, float delay = 0.f) { World::Get().Destroy(target, delay); }
inline void DestroyImmediate(Object* target) { World::Get().DestroyImmediate(target); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return World::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return World::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
