// Base of the scene managers: one live instance per type, found in the loaded scenes or created
// on demand, a second instance removes its own object, and (unless it says otherwise) the
// instance survives scene loads.
//
//   class AudioManager : public MonoSingleton<AudioManager> {
//    protected:
//     void Init() override;  // one-time set-up of the registered instance
//   };
//   AudioManager::Instance()->PlaySfx(...);
//   if (AudioManager::Exists()) ...  // from disable / destruction hooks
//
// A subclass that overrides Awake or OnDestroy calls the base version from it.
#pragma once

#include "core/log_util.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "engine/world.h"

template <class T>
class MonoSingleton : public engine::Component {
 public:
  // The live instance, found or created on demand; once a surviving instance of T has been
  // destroyed, only a new one that registered itself (nullptr without one, and when no world
  // runs).
  static T* Instance() {
    // A registered live instance is always the answer (a room built again after its scene was
    // unloaded registers a new one); the destroyed flag only stops a bare one being made.
    if (T* live = Existing()) return live;
    if (State().hasBeenDestroyed) return nullptr;
    if (!engine::World::Current()) return nullptr;
    EnsureInstance();
    return State().instance.get();
  }

  // Registered, and neither it nor its object is being destroyed. Never finds or creates.
  static bool Exists() { return Existing() != nullptr; }
  // The instance while Exists(), else none: for callers that ask both every frame.
  static T* Existing() {
    const engine::Ref<T>& inst = State().instance;
    if (!inst.IsAlive()) return nullptr;
    engine::GameObject* go = inst->gameObject();
    return go && !go->IsDestroying() ? inst.get() : nullptr;
  }

  // Editor value read through ShouldPersistOnLoad.
  bool dontDestroyOnLoad = true;

 protected:
  static void EnsureInstance() {
    if (Exists()) return;
    if (!engine::World::Current()) return;
    // A copy in a loaded scene wins, even one whose creation hook has not run yet.
    for (T* found : engine::World::Get().FindObjectsOfType<T>()) {
      if (found->IsDestroying()) continue;
      Register(found);
      return;
    }
    engine::GameObject* go = engine::CreateGameObject(TypeNameOf<T>());
    T* created = go->AddComponent<T>();
    // Normally the creation hook has registered it by now. While a scene is being built the
    // hook runs later, so register it here and let the hook do the set-up.
    if (!Exists() && !created->IsDestroying()) Register(created);
  }

  virtual void Init() {}
  virtual bool ShouldPersistOnLoad() const { return dontDestroyOnLoad; }
  // Whether the creation hook marks the object to survive scene loads. A manager that lives
  // with its scene, yet whose destruction closes its type like any other, answers false here.
  virtual bool MarksObjectToSurviveLoads() const { return ShouldPersistOnLoad(); }

  void Awake() override {
    awoken_ = true;
    Statics& s = State();
    T* self = static_cast<T*>(this);
    if (s.instance.IsAlive() && s.instance.get() != self) {
      engine::Destroy(gameObject());
      return;
    }
    if (s.instance.get() != self) s.instance = engine::Ref<T>(self);
    RunInitOnce();
    engine::GameObject* go = gameObject();
    if (MarksObjectToSurviveLoads() && go && go->transform()->parent() == nullptr)
      engine::DontDestroyOnLoad(go);
  }

  void OnDestroy() override {
    Statics& s = State();
    if (s.instance.get() != static_cast<T*>(this)) return;
    s.instance.Reset();
    s.hasBeenDestroyed = ShouldPersistOnLoad();
  }

 private:
  struct Statics {
    engine::Ref<T> instance;
    bool hasBeenDestroyed = false;
  };

  static Statics& State() {
    static Statics s;
    // Every new world starts with no registration.
    static const bool reset = (engine::World::AddResetHook([] { s = Statics{}; }), true);
    (void)reset;
    return s;
  }

  // A lookup may register a component before or after its creation hook ran; either way the
  // registered instance is set up exactly once.
  static void Register(T* component) {
    State().instance = engine::Ref<T>(component);
    MonoSingleton* base = component;
    if (base->awoken_) base->RunInitOnce();
  }

  void RunInitOnce() {
    if (initialised_) return;
    initialised_ = true;
    Init();
  }

  bool awoken_ = false;
  bool initialised_ = false;
};
