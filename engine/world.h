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
#include "engine/time.h"

namespace engine {

// A factory that builds an object tree (a prefab).
struct Template {
  std::string name;
  std::function<void(GameObject& root)> build;
  // Optional: a kept instance to hand out under `parent` instead of building one, inactive and
  // ready to wake (engine/template_pool.h); none, and the template is built as usual.
  std::function<GameObject*(Transform* parent)> reuse = nullptr;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current() { return current_; }
  // The current world; aborts with a clear message when there is none (a programming error).
  // Inline: game code asks for it many times a frame.
  static World& Get() {
    if (!current_) NoWorld();
    return *current_;
  }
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
    WalkObjects(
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
    WalkObjects(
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
    WalkObjects(
        [&](GameObject& go) {
          for (auto& c : go.components_)
            if (!c->destroyed_)
              if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
          return true;
        },
        includeInactive);
    return out;
  }
  // The components of a listed kind (cameras, colliders, interface elements) that
  // FindObjectsOfType<T>() would answer, in the same order, from a list kept between frames:
  // `visit` is called with each until it answers false.
  template <class T, class F>
  void ForEachListed(ListedKind kind, F&& visit) {
    const std::vector<Component*>& list = Listed(kind);
    for (size_t i = 0; i < list.size(); ++i)
      if (IsFindable(list[i]) && !visit(static_cast<T*>(list[i]))) return;
  }
  // The same list from the end to the start.
  template <class T, class F>
  void ForEachListedBackwards(ListedKind kind, F&& visit) {
    const std::vector<Component*>& list = Listed(kind);
    for (size_t i = list.size(); i-- > 0;)
      if (i < list.size() && IsFindable(list[i]) && !visit(static_cast<T*>(list[i]))) return;
  }
  // The same, asking `admit` first: a cheap test of the component alone that spares the walk up
  // its hierarchy for components the visit would pass over anyway.
  template <class T, class A, class F>
  void ForEachListedBackwards(ListedKind kind, A&& admit, F&& visit) {
    const std::vector<Component*>& list = Listed(kind);
    for (size_t i = list.size(); i-- > 0;)
      if (i < list.size() && admit(static_cast<const T*>(list[i])) && IsFindable(list[i]) &&
          !visit(static_cast<T*>(list[i])))
        return;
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
  int loadedSceneCount() const;
  Scene* loadedSceneAt(int index) const;  // as loadedScenes()[index], or none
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
  void AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                 void (Component::*method)(), TimeMode mode);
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
  void UpdateQuietChanged(Component* c);
  // A listed kind may hear of each of its components as its enable hook is run (true) and as its
  // disable hook is (false), whatever the component's class does in its own hooks.
  using ListedEnableHook = void (*)(Component* c, bool enabled);
  static void SetListedEnableHook(ListedKind kind, ListedEnableHook hook) {
    listedEnableHooks_[static_cast<size_t>(kind)] = hook;
  }
  // The clocks of sleeping components (see Component::SleepWithClocks).
  bool HoldClocks(Component* owner, const SleepClock* clocks, size_t count);
  void ReleaseClocks(Component* owner);
  float HeldClockNow(const Component* owner, const float* time) const;
  int heldClockCount() const { return static_cast<int>(heldTimes_.size()) - heldHoles_; }
  // An object moved in the hierarchy (new parent, sibling place or scene).
  void OnHierarchyChanged() { listedDirty_ = true; }
  // Counts the rebuilds of the listed components, bringing the lists up to date first: while it
  // reads the same, every list holds the same components in the same order.
  uint64_t listedVersion() {
    if (listedDirty_) RebuildListed();
    return listedBuilds_;
  }
  bool building() const { return buildDepth_ > 0; }
  // Whether objects are being built or woken (their creation and enable hooks running): until
  // that ends, a component may be enabled on an active object with its enable hook still to come.
  bool activating() const { return buildDepth_ > 0 || activating_ > 0; }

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
  // One entry of a hook's list that its walk calls.
  struct HookCall {
    Component* component;
    uint32_t slot;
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
  // Whether a hook's walk calls the component in its entry; RefreshRuns after it changes.
  static uint8_t RunsIn(const Component* c, int hook);
  void RefreshRuns(Component* c);
  void RunStarts();
  void RunInvokes();
  void RunRoutines(bool endOfFrame);
  void ResumeRoutine(RoutineState& s);
  // Destroys its frames and marks it done.
  void FinishRoutine(RoutineState& s);
  void RunDeferredDestroys();
  void Teardown(Object* target);
  void TeardownObject(GameObject* go);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void ReleaseObject(GameObject* go);
  Scene* NewScene(const std::string& name, bool persistent);
  Scene* BuildScene(const std::string& name, LoadSceneMode mode);
  void DestroySceneObjects(Scene* s);
  template <class F>
  void ForFrameComponents(F&& f, bool startedOnly = true);
  template <class F>
  void RunFrameHook(int hook, F&& call);
  // Writes a run flag, adding or taking out the entry's call to match.
  void SetRun(int hook, size_t slot, uint8_t run);
  // The first of the hook's calls at `slot` or after.
  HookCall* FirstCallFrom(int hook, uint32_t slot);
  // Takes the component out of the hook's list (a hole until the list is compacted).
  void LeaveHook(int hook, Component* c);
  // Before the Update walk: adds this frame's steps to the held clocks, and wakes the owners of
  // those that cannot take theirs.
  void StepHeldClocks();
  // The walked value of a held clock: before its owner's place in the Update walk, the time
  // without this frame's step.
  float HeldValue(size_t index) const;
  void CloseClockHoles();

  // Visits the objects of the loaded scenes, then the persistent bucket, in hierarchy order
  // until `visit` answers false; objects pending destruction (and their subtrees) are skipped,
  // inactive ones too unless asked for.
  template <class F>
  void WalkObjects(F&& visit, bool includeInactive) {
    const size_t n = scenes_.size();  // scenes loaded by a visit are not walked
    for (size_t i = 0; i < n; ++i) {
      Scene& s = *scenes_[i];
      if (&s != persistent_ && s.loaded_ && !WalkRoots(s, visit, includeInactive)) return;
    }
    WalkRoots(*persistent_, visit, includeInactive);
  }
  template <class F>
  bool WalkRoots(Scene& s, F& visit, bool includeInactive) {
    for (size_t i = 0; i < s.roots_.size(); ++i)
      if (!WalkTree(s.roots_[i], visit, includeInactive)) return false;
    return true;
  }
  template <class F>
  bool WalkTree(Transform* t, F& visit, bool includeInactive) {
    GameObject* go = t->gameObject();
    if (go->IsDestroying()) return true;
    if (!includeInactive && !go->activeSelf_) return true;
    if (!visit(*go)) return false;
    for (size_t i = 0; i < t->children_.size(); ++i)
      if (!WalkTree(t->children_[i], visit, includeInactive)) return false;
    return true;
  }

  // The listed components of one kind in hierarchy order, rebuilt after the hierarchy changed.
  const std::vector<Component*>& Listed(ListedKind kind) {
    if (listedDirty_) RebuildListed();
    return listed_[static_cast<size_t>(kind)];
  }
  void RebuildListed();
  void ListedComponentGone(Component* c) {
    if (c->listedKinds_) listedDirty_ = true;
  }
  // Whether the lookups over active objects would see the component now.
  bool IsFindable(const Component* c) const;

  void NoteListedEnable(Component* c, bool enabled) {
    for (size_t k = 0; k < kListedKinds; ++k)
      if ((c->listedKinds_ & (1u << k)) && listedEnableHooks_[k]) listedEnableHooks_[k](c, enabled);
  }
  static inline ListedEnableHook listedEnableHooks_[kListedKinds] = {};

  [[noreturn]] static void NoWorld();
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
  int activating_ = 0;  // Activate and ActivateComponent calls under way
  int nextSceneHandle_ = 1;
  std::unordered_map<std::string, SceneBuilder> catalogue_;
  std::deque<PendingSceneOp> sceneOps_;

  // Enabled components in the order they were enabled: every one that takes part in frames,
  // and per frame hook only those whose class overrides it. Removals leave holes (tombstones).
  std::vector<Component*> frameList_;
  int frameTombstones_ = 0;
  std::vector<Component*> hookLists_[Component::kFrameHooks];
  int hookTombstones_[Component::kFrameHooks] = {};
  // Beside each hook's list, entry for entry: 1 where the walk calls the component (enabled,
  // started and, for Update, not asking to be passed by).
  std::vector<uint8_t> hookRuns_[Component::kFrameHooks];
  // The entries whose flag is set, in list order: exactly the ones the walk calls, kept in step
  // with every flag write, with a count of the edits that the walk reads after each call.
  std::vector<HookCall> hookCalls_[Component::kFrameHooks];
  uint64_t hookCallEdits_[Component::kFrameHooks] = {};
  bool holesMade_ = false;  // a list gained holes since CompactFrames last looked
  int walking_ = 0;         // > 0 while a loop walks the lists
  // The Update walk's place: kNotWalkingUpdate outside it, -1 before its first entry, else the
  // entry being called.
  static constexpr long kNotWalkingUpdate = -2;
  long updateWalkAt_ = kNotWalkingUpdate;

  // Held clocks, in the order handed over, each owner's together, a table per field so that
  // the frame's pass runs down plain columns of floats. Let go clocks leave holes (no owner)
  // until the next pass closes them.
  std::vector<float> heldTimes_;   // with this frame's step once the frame's pass has run
  std::vector<float> heldBefore_;  // without it
  std::vector<float> heldSteps_;
  std::vector<float> heldUntil_;
  // The scaled frame time the steps are for: the same for every held clock, as clocks are
  // handed over between two passes (which keep the frame time) and a pass at another frame time
  // wakes every owner.
  float heldDelta_ = 0.f;
  std::vector<float*> heldHomes_;
  std::vector<Component*> heldOwners_;
  std::vector<Component*> clockWakes_;  // the pass's owners to wake, kept for its storage
  int heldHoles_ = 0;
  std::vector<Ref<Component>> startList_;
  std::vector<Ref<Component>> startBatch_;  // the starts being run

  DelayedCalls delayedCalls_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  uint64_t routineSeq_ = 0;
  // Routines finished since the list was last swept of them, and those waiting for the end of
  // the frame: the passes skip the work that would find none.
  int routinesFinished_ = 0;
  int endOfFrameWaits_ = 0;

  std::vector<Component*> listed_[kListedKinds];
  std::vector<Transform*> listedStack_;  // the rebuild's walk, kept for its storage
  // Storage of the subtree lists of activations and destructions, which may nest (an OnEnable
  // activating more);
  // kept so that switching objects on and off allocates nothing once warmed up.
  std::vector<std::vector<GameObject*>> spareOrders_;
  std::vector<std::vector<Ref<GameObject>>> spareRefs_;
  bool listedDirty_ = true;
  uint64_t listedBuilds_ = 0;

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
