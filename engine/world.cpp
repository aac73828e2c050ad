#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

namespace engine {

namespace {
uint64_t g_worldCounter = 0;
std::vector<std::function<void()>>& ResetHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Life of the world

World::World() : id_(++g_worldCounter) {
  current_ = this;
  persistent_ = NewScene("DontDestroyOnLoad", true);
  // Copy: a hook may register further hooks.
  auto hooks = ResetHooks();
  for (auto& h : hooks) h();
}

World::~World() {
  // Shutdown: every object goes through its disable and destruction hooks.
  // Scenes unloaded this frame still hold their objects: tear those down too.
  for (size_t i = 0; i < scenes_.size(); ++i) {
    Scene* s = scenes_[i].get();
    while (!s->roots_.empty()) {
      GameObject* go = s->roots_.back()->gameObject();
      TeardownObject(go);
    }
  }
  for (auto& r : routines_) {
    r->DestroyFrames();
    r->done = true;
  }
  routines_.clear();
  invokes_.clear();
  if (current_ == this) current_ = nullptr;
}

World* World::Current() { return current_; }

World& World::Get() {
  if (!current_) {
    std::fputs("engine: no world is running\n", stderr);
    std::abort();
  }
  return *current_;
}

void World::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  go->world_ = this;
  go->registryIndex_ = objects_.size();
  objects_.push_back(std::move(owned));

  Scene* target = buildTarget_ ? buildTarget_ : activeScene_;
  if (!target) {
    target = NewScene("Untitled", false);
    activeScene_ = target;
  }
  // The transform first: it is every object's first component.
  auto t = std::make_unique<Transform>();
  Transform* tr = t.get();
  tr->gameObject_ = go;
  tr->world_ = this;
  tr->awoken_ = true;
  go->transform_ = tr;
  go->components_.push_back(std::move(t));

  if (parent && parent->gameObject() && !parent->gameObject()->IsDestroying()) {
    go->scene_ = parent->gameObject()->scene_;
    tr->parent_ = parent;
    parent->children_.push_back(tr);
  } else {
    go->scene_ = target;
    target->roots_.push_back(tr);
  }
  return go;
}

GameObject* World::Instantiate(const Template& t, Transform* parent, bool keepName) {
  return Build(t, parent, keepName, nullptr);
}

GameObject* World::Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                               Transform* parent) {
  return Build(t, parent, false, [&](GameObject& root) {
    root.transform()->SetPosition(position);
    root.transform()->SetRotation(rotation);
  });
}

GameObject* World::Build(const Template& t, Transform* parent, bool keepName,
                         const std::function<void(GameObject&)>& place) {
  ++buildDepth_;
  Scene* savedTarget = buildTarget_;
  if (!buildTarget_) buildTarget_ = activeScene_;
  GameObject* root = CreateGameObject(keepName ? t.name : t.name + " (Clone)", parent);
  if (t.build) t.build(*root);
  if (place) place(*root);
  buildTarget_ = savedTarget;
  --buildDepth_;
  if (buildDepth_ == 0 && root->activeInHierarchy()) Activate(root);
  return root;
}

void World::Destroy(Object* target, float delay) {
  if (!target || target->IsDestroying()) return;
  if (delay > 0.f) {
    delayedDestroys_.push_back({Ref<Object>(target), time_.time + delay});
    return;
  }
  if (auto* t = dynamic_cast<Transform*>(target)) {
    Log::Error("Destroying the transform component is not permitted. Destroy the GameObject [" +
               t->gameObject()->name() + "] instead.");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) {
      g->MarkDestroying();
      for (auto& c : g->components_) c->MarkDestroying();
    }
  } else {
    target->MarkDestroying();
  }
  destroyQueue_.push_back(Ref<Object>(target));
}

void World::DestroyImmediate(Object* target) {
  if (!target || !target->lifetime()->target) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("Destroying the transform component is not permitted.");
    return;
  }
  Teardown(target);
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* ch : go->transform_->children_) CollectSubtree(ch->gameObject(), out);
}

void World::Teardown(Object* target) {
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    TeardownObject(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(target);
  if (!c || !c->lifetime()->target) return;
  c->MarkDestroying();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    RemoveFromFrames(c);
    c->OnDisable();
  }
  if (c->awoken_ && !c->destroyed_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  c->destroyed_ = true;
  StopRoutines(c);
  c->Expire();
  GameObject* owner = c->gameObject_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::TeardownObject(GameObject* go) {
  if (!go->lifetime()->target) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    g->MarkDestroying();
    for (auto& c : g->components_) c->MarkDestroying();
  }
  // Disable hooks first, then destruction hooks, then handles read none.
  // Index loops: a hook may add components to an object that is going anyway.
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        RemoveFromFrames(c);
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : subtree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enableCalled_) {  // enabled again by a sibling's OnDisable: undo
        c->enableCalled_ = false;
        RemoveFromFrames(c);
      }
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
      c->destroyed_ = true;
      StopRoutines(c);
    }
  }
  // A hook may have added children meanwhile: collect once more.
  subtree.clear();
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      if (c->frameSlot_ >= 0) RemoveFromFrames(c.get());
      StopRoutines(c.get());
      c->Expire();
    }
    g->Expire();
  }
  ReleaseObject(go);
}

void World::ReleaseObject(GameObject* go) {
  Transform* t = go->transform_;
  auto& sib = t->siblings();
  sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
  t->parent_ = nullptr;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    size_t idx = g->registryIndex_;
    if (idx < objects_.size() && objects_[idx].get() == g) {
      std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
      if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->registryIndex_ = idx;
      }
      objects_.pop_back();
      // `owned` deletes the object and its components here.
    }
  }
}

void World::RunDeferredDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (!delayedDestroys_[i].target) {
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else if (delayedDestroys_[i].due <= time_.time) {
      Object* o = delayedDestroys_[i].target.get();
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      Destroy(o);
    } else {
      ++i;
    }
  }
  // Destruction hooks may destroy more: loop until nothing is queued.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    for (auto& r : batch)
      if (Object* o = r.get()) Teardown(o);
  }
}

// ---------------------------------------------------------------------------------------------
// Activation and the frame lists

void World::OnComponentAttached(Component* c) {
  c->world_ = this;
  if (building()) return;
  if (c->gameObject_->activeInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    AddToFrames(c);
    c->OnEnable();
  }
}

void World::Activate(GameObject* root) {
  std::vector<GameObject*> order;
  CollectSubtree(root, order);
  std::vector<Ref<GameObject>> refs(order.begin(), order.end());
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy()) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      ActivateComponent(g->components_[i].get());
      if (!r.get() || !g->activeInHierarchy()) break;
    }
  }
}

void World::DeactivateSubtree(GameObject* root) {
  std::vector<GameObject*> order;
  CollectSubtree(root, order);
  for (GameObject* g : order) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      StopRoutines(c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        RemoveFromFrames(c);
        c->OnDisable();
      }
    }
  }
}

void World::OnActiveChanged(GameObject* go) {
  if (building()) return;
  if (go->activeInHierarchy())
    Activate(go);
  else
    DeactivateSubtree(go);
}

void World::OnEnabledChanged(Component* c) {
  if (building() || c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  if (c->enabled_ && !c->enableCalled_) {
    ActivateComponent(c);
  } else if (!c->enabled_ && c->enableCalled_) {
    c->enableCalled_ = false;
    RemoveFromFrames(c);
    c->OnDisable();
  }
}

void World::AddToFrames(Component* c) {
  if (!c->TakesPartInFrames()) return;
  if (c->frameSlot_ < 0) {
    c->frameSlot_ = static_cast<int>(frameList_.size());
    frameList_.push_back(c);
  }
  if (!c->started_) startList_.emplace_back(c);
}

void World::RemoveFromFrames(Component* c) {
  if (c->frameSlot_ >= 0) {
    frameList_[static_cast<size_t>(c->frameSlot_)] = nullptr;
    ++frameTombstones_;
    c->frameSlot_ = -1;
  }
}

void World::CompactFrames() {
  if (walking_ > 0 || frameTombstones_ < 16 ||
      frameTombstones_ * 2 < static_cast<int>(frameList_.size()))
    return;
  std::vector<Component*> next;
  next.reserve(frameList_.size() - static_cast<size_t>(frameTombstones_));
  for (Component* c : frameList_) {
    if (!c) continue;
    c->frameSlot_ = static_cast<int>(next.size());
    next.push_back(c);
  }
  frameList_.swap(next);
  frameTombstones_ = 0;
}

template <class F>
void World::ForFrameComponents(F&& f, bool startedOnly) {
  ++walking_;
  const size_t n = frameList_.size();  // components enabled during the walk wait for next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->enableCalled_ && (c->started_ || !startedOnly)) f(c);
  }
  --walking_;
}

void World::RunStarts() {
  std::vector<Ref<Component>> batch;
  batch.swap(startList_);
  ++walking_;
  for (auto& r : batch) {
    Component* c = r.get();
    // Disabled again or destroyed since it was enabled: it starts when next enabled.
    if (!c || c->frameSlot_ < 0 || !c->enableCalled_ || c->started_) continue;
    c->started_ = true;
    c->Start();
  }
  --walking_;
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Tick(float realDelta) {
  if (realDelta < 0.f) realDelta = 0.f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDelta;
  time_.deltaTime = realDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDelta;
  time_.realtimeSinceStartup += realDelta;

  // One asynchronous scene operation per frame, requested on an earlier frame, in order.
  if (!sceneOps_.empty() && sceneOps_.front().requestedFrame < time_.frameCount) {
    PendingSceneOp op = std::move(sceneOps_.front());
    sceneOps_.pop_front();
    if (op.load) {
      BuildScene(op.name, op.mode);
    } else if (Scene* s = GetSceneByName(op.name)) {
      DestroySceneObjects(s);
      // Objects of an asynchronously unloaded scene are gone when its completion runs.
      RunDeferredDestroys();
    }
    op.op->isDone = true;
    op.op->progress = 1.f;
    if (op.op->completed) op.op->completed(*op.op);
  }

  RunStarts();
  ForFrameComponents([](Component* c) { c->Update(); });
  RunInvokes();
  RunRoutines(false);
  ForFrameComponents([](Component* c) { c->LateUpdate(); });
  ForFrameComponents([](Component* c) { c->OnGUI(); });
  RunRoutines(true);
  RunDeferredDestroys();
  CompactFrames();
}

void World::SendApplicationFocus(bool hasFocus) {
  ForFrameComponents([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); }, false);
}
void World::SendApplicationPause(bool paused) {
  ForFrameComponents([paused](Component* c) { c->OnApplicationPause(paused); }, false);
}
void World::SendApplicationQuit() {
  ForFrameComponents([](Component* c) { c->OnApplicationQuit(); }, false);
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                      std::function<void()> fn, TimeMode mode) {
  if (!owner || owner->IsDestroying()) return;
  double now = mode == TimeMode::Scaled ? time_.time : time_.unscaledTime;
  InvokeEntry e{Ref<Component>(owner),
                owner,
                std::string(name),
                now + std::max(0.f, delay),
                repeat,
                mode,
                std::move(fn),
                ++invokeSeq_};
  invokes_.push_back(std::move(e));
}

void World::CancelInvokes(const Component* owner, std::string_view name, bool allNames) {
  for (auto& e : invokes_)
    if (e.ownerRaw == owner && e.owner.get() && (allNames || e.name == name)) e.cancelled = true;
}

bool World::HasInvoke(const Component* owner, std::string_view name, bool anyName) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.ownerRaw == owner && e.owner.get() && (anyName || e.name == name))
      return true;
  return false;
}

void World::RunInvokes() {
  // Entries added by the calls below are due from the next frame at the earliest.
  const size_t n = invokes_.size();
  std::vector<std::pair<double, uint64_t>> due;  // (due time, seq) of the entries to fire
  for (size_t i = 0; i < n; ++i) {
    auto& e = invokes_[i];
    if (e.cancelled || !e.owner.get()) continue;
    double now = e.mode == TimeMode::Scaled ? time_.time : time_.unscaledTime;
    if (e.due <= now) due.emplace_back(e.due, e.seq);
  }
  std::sort(due.begin(), due.end());
  for (auto& [when, seq] : due) {
    auto it = std::find_if(invokes_.begin(), invokes_.end(),
                           [s = seq](const InvokeEntry& e) { return e.seq == s; });
    if (it == invokes_.end() || it->cancelled || !it->owner.get()) continue;
    std::function<void()> fn = it->fn;  // the call may add entries and move the vector
    if (it->repeat >= 0.f) {
      double now = it->mode == TimeMode::Scaled ? time_.time : time_.unscaledTime;
      it->due = it->repeat > 0.f ? std::max(it->due + it->repeat, now - it->repeat) : now;
      // Catch up at most one missed repeat per frame.
      if (it->due <= now && it->repeat > 0.f) it->due = now + it->repeat;
    } else {
      it->cancelled = true;
    }
    if (fn) fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return e.cancelled || !e.owner.get(); }),
                 invokes_.end());
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine World::StartRoutine(Component* owner, Routine r) {
  if (!owner || !r.valid()) return {};
  if (!owner->gameObject_->activeInHierarchy() || owner->IsDestroying()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               owner->gameObject_->name() + "' is inactive!");
    return {};
  }
  auto s = std::make_shared<RoutineState>();
  s->id = ++routineSeq_;
  s->owner = owner;
  s->stack.push_back(r.Release());
  routines_.push_back(s);
  ResumeRoutine(s);
  return Coroutine(s);
}

void World::ResumeRoutine(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->running) return;
  s->running = true;
  while (!s->stack.empty()) {
    Routine::Handle h = s->stack.back();
    h.promise().wait = {};
    h.resume();
    if (s->stopRequested) break;
    if (h.done()) {
      h.destroy();
      s->stack.pop_back();
      continue;  // the parent resumes at once
    }
    if (h.promise().child) {
      s->stack.push_back(std::exchange(h.promise().child, {}));
      continue;  // a nested routine runs at once up to its first wait
    }
    break;  // waiting
  }
  s->running = false;
  if (s->stopRequested || s->stack.empty()) {
    s->DestroyFrames();
    s->done = true;
  }
}

void World::StopRoutine(const Coroutine& c) {
  auto& s = c.state();
  if (!s || s->done) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  s->DestroyFrames();
  s->done = true;
}

void World::StopRoutines(const Component* owner) {
  for (auto& s : routines_) {
    if (s->done || s->owner != owner) continue;
    if (s->running) {
      s->stopRequested = true;
    } else {
      s->DestroyFrames();
      s->done = true;
    }
  }
}

int World::runningRoutineCount() const {
  int n = 0;
  for (auto& s : routines_)
    if (!s->done) ++n;
  return n;
}

void World::RunRoutines(bool endOfFrame) {
  std::vector<std::shared_ptr<RoutineState>> snapshot = routines_;
  for (auto& s : snapshot) {
    if (s->done || s->running || s->stack.empty()) continue;
    Routine::Wait& w = s->stack.back().promise().wait;
    bool later = time_.frameCount > w.frame;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::EndOfFrame:
        ready = endOfFrame;
        break;
      case WaitKind::NextFrame:
        ready = !endOfFrame && later;
        break;
      case WaitKind::ScaledSeconds:
        ready = !endOfFrame && later && time_.time >= w.until;
        break;
      case WaitKind::RealSeconds:
        ready = !endOfFrame && later && time_.unscaledTime >= w.until;
        break;
      case WaitKind::Condition:
        ready = !endOfFrame && later && w.condition();
        break;
      case WaitKind::None:
        ready = !endOfFrame;
        break;
    }
    if (ready) ResumeRoutine(s);
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineState>& s) { return s->done; }),
                  routines_.end());
}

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
    for (Scene* s : loadedScenes()) {
      DestroySceneObjects(s);
    }
  }
  Scene* s = NewScene(name, false);
  Scene* savedTarget = buildTarget_;
  buildTarget_ = s;
  ++buildDepth_;
  SceneBuilder builder = it->second;  // the builder may register scenes
  builder(*s);
  --buildDepth_;
  buildTarget_ = savedTarget;
  if (!activeScene_ || !activeScene_->loaded_ || mode == LoadSceneMode::Single) {
    Scene* old = activeScene_;
    activeScene_ = s;
    activeSceneChanged_.Raise(old, s);
  }
  if (buildDepth_ == 0) {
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
  sceneOps_.push_back({true, std::string(name), mode, op, time_.frameCount});
  return op;
}

void World::DestroySceneObjects(Scene* s) {
  if (!s->loaded_) return;
  s->loaded_ = false;
  for (Transform* t : s->roots_) Destroy(t->gameObject());
  if (activeScene_ == s) {
    Scene* old = activeScene_;
    auto loaded = loadedScenes();
    activeScene_ = loaded.empty() ? nullptr : loaded.front();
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
  return true;
}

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
  persistent_->roots_.push_back(t);
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* g : subtree) g->scene_ = persistent_;
}

// ---------------------------------------------------------------------------------------------
// Lookups

void World::VisitTree(Transform* t, const std::function<bool(GameObject&)>& visit,
                      bool includeInactive, bool& goOn) {
  GameObject* go = t->gameObject();
  if (go->IsDestroying()) return;
  if (!includeInactive && !go->activeSelf_) return;
  if (!visit(*go)) {
    goOn = false;
    return;
  }
  for (size_t i = 0; goOn && i < t->children_.size(); ++i)
    VisitTree(t->children_[i], visit, includeInactive, goOn);
}

void World::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
  bool goOn = true;
  std::vector<Scene*> all = loadedScenes();
  all.push_back(persistent_);
  for (Scene* s : all) {
    for (size_t i = 0; goOn && i < s->roots_.size(); ++i)
      VisitTree(s->roots_[i], visit, includeInactive, goOn);
    if (!goOn) return;
  }
}

GameObject* World::Find(std::string_view name) {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& go) {
        if (go.name() == name) found = &go;
        return found == nullptr;
      },
      false);
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObject(
      [&](GameObject& go) {
        if (go.tag() == tag) found = &go;
        return found == nullptr;
      },
      false);
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachObject(
      [&](GameObject& go) {
        if (go.tag() == tag) out.push_back(&go);
        return true;
      },
      false);
  return out;
}

}  // namespace engine
