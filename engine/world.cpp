// World: its life, objects (creation, templates, destruction), activation and the lookups.
#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/borrowed_vector.h"
#include "engine/log.h"

namespace engine {

namespace {

// A list from the spares (emptied), or a new one.
template <class T>
std::vector<T> TakeSpare(std::vector<std::vector<T>>& spares) {
  if (spares.empty()) return {};
  std::vector<T> v = std::move(spares.back());
  spares.pop_back();
  return v;
}

// Clearing keeps the capacity, so the next TakeSpare gets a list that need not allocate. Nested
// users each take their own list, as a taken one has left the spares.
template <class T>
void GiveBack(std::vector<std::vector<T>>& spares, std::vector<T>& v) {
  v.clear();
  spares.push_back(std::move(v));
}

}  // namespace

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
  // The world and its clock become current before anything else, so the reset hooks below can
  // already reach them through the static faces. The persistent scene must exist as well, since
  // every object walk dereferences it.
  current_ = this;
  Time::current_ = &time_;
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
    // Each teardown takes its root out of this list through ReleaseObject, so the last root is
    // read afresh every time. Roots added by a hook are picked up too.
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
  delayedCalls_.Clear();
  // A world created later has made itself current; destroying the older one must not clear that.
  if (current_ == this) {
    current_ = nullptr;
    Time::current_ = nullptr;
  }
}

void World::NoWorld() {
  std::fputs("engine: no world is running\n", stderr);
  std::abort();
}

void World::AddResetHook(std::function<void()> hook) { ResetHooks().push_back(std::move(hook)); }

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateGameObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->name_ = std::move(name);
  go->world_ = this;
  // The object's place in objects_, which lets ReleaseObject find it without a search. It must be
  // updated whenever the object changes slot.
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
  tr->transform_ = tr;
  tr->world_ = this;
  // Marked as awoken, so ActivateComponent skips Awake for the transform.
  tr->awoken_ = true;
  go->transform_ = tr;
  go->components_.push_back(std::move(t));

  // With a parent that is being destroyed, the new object becomes a root of the target scene
  // instead of joining a subtree about to go. Otherwise it takes its parent's scene, whatever the
  // build target is.
  if (parent && parent->gameObject() && !parent->gameObject()->IsDestroying()) {
    go->scene_ = parent->gameObject()->scene_;
    tr->parent_ = parent;
    GameObject::ActivityMayHaveChanged();
    GameObject::ShapeChanged();
    parent->children_.push_back(tr);
    parent->ChildrenChanged();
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
  // A kept instance is used only for an outermost build under the default name; nested builds and
  // keepName always construct. It is placed while still inactive, so its enable hooks see the
  // final position.
  if (t.reuse && !keepName && buildDepth_ == 0) {
    if (GameObject* kept = t.reuse(parent)) {
      if (place) place(*kept);
      kept->SetActive(true);
      return kept;
    }
  }
  // While the depth is above zero, attaching components and switching them or their objects on or
  // off runs no hooks. The tree can therefore be put together in any order.
  ++buildDepth_;
  Scene* savedTarget = buildTarget_;
  if (!buildTarget_) buildTarget_ = activeScene_;
  GameObject* root = CreateGameObject(keepName ? t.name : t.name + " (Clone)", parent);
  if (t.build) t.build(*root);
  if (place) place(*root);
  buildTarget_ = savedTarget;
  --buildDepth_;
  // Hooks run only now, with the tree complete and placed and the saved build target restored, so
  // objects created by a hook go to the usual scene. A nested build leaves the waking to the
  // outermost one.
  if (buildDepth_ == 0 && root->activeInHierarchy()) Activate(root);
  return root;
}

void World::Destroy(Object* target, float delay) {
  if (!target || target->IsDestroying()) return;
  if (delay > 0.f) {
    // Nothing is marked yet: until the time comes the target stays active and findable. The delay
    // counts on the scaled clock, so a delay of 2 at time 10 falls due at 12.
    delayedDestroys_.push_back({Ref<Object>(target), time_.time + delay});
    return;
  }
  if (auto* t = dynamic_cast<Transform*>(target)) {
    Log::Error("Destroying the transform component is not permitted. Destroy the GameObject [" +
               t->gameObject()->name() + "] instead.");
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    std::vector<GameObject*> subtree = TakeSpare(spareOrders_);
    CollectSubtree(go, subtree);
    // The whole subtree is marked at once, which hides it from lookups and makes further Destroy
    // calls on its members return early. Only the root is queued, as its teardown covers the rest.
    for (GameObject* g : subtree) {
      g->MarkDestroying();
      for (auto& c : g->components_) c->MarkDestroying();
    }
    GiveBack(spareOrders_, subtree);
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

// Lists parents before their children, siblings in order; the hooks run over this list in the same
// order.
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
  // The flag is cleared before the hook, so an OnDisable that switches the component off again
  // does not cause a second call.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    RemoveFromFrames(c);
    c->OnDisable();
  }
  // Only a component that had its Awake gets an OnDestroy. The flag is set first so that it runs
  // at most once, and afterwards it is set in any case, which keeps ActivateComponent from waking
  // the component.
  if (c->awoken_ && !c->destroyed_) {
    c->destroyed_ = true;
    c->OnDestroy();
  }
  c->destroyed_ = true;
  StopRoutines(c);
  delayedCalls_.DropOwner(c);
  ListedComponentGone(c);
  // Handles are made to read none before the erase below deletes the component. Its routines,
  // delayed calls and listed entry have been dealt with by then, so none of them keeps a pointer
  // to freed memory.
  c->Expire();
  GameObject* owner = c->gameObject_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
  GameObject::ShapeChanged();
}

// Runs the hooks over the whole subtree while all of it is still in memory, and frees it only at
// the end. A hook can thus still reach its siblings, parents and children. An object whose handles
// have already expired is passed over.
void World::TeardownObject(GameObject* go) {
  if (!go->lifetime()->target) return;
  {
    std::vector<GameObject*> subtree = TakeSpare(spareOrders_);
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
        // Catches components that a destruction hook put back into the frame lists after the
        // passes above.
        if (c->frameSlot_ >= 0) RemoveFromFrames(c.get());
        StopRoutines(c.get());
        delayedCalls_.DropOwner(c.get());
        ListedComponentGone(c.get());
        c->Expire();
      }
      g->Expire();
    }
    GiveBack(spareOrders_, subtree);
  }
  ReleaseObject(go);
}

void World::ReleaseObject(GameObject* go) {
  Transform* t = go->transform_;
  auto& sib = t->siblings();
  // Detached from its siblings while parent_ is still set, and the former parent is told before
  // the link is cleared.
  sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
  if (t->parent_) t->parent_->ChildrenChanged();
  t->parent_ = nullptr;
  GameObject::ActivityMayHaveChanged();
  GameObject::ShapeChanged();
  t->Touch();
  std::vector<GameObject*> subtree = TakeSpare(spareOrders_);
  // Collected before anything is deleted, because deleting an object frees the transform that
  // holds its list of children.
  CollectSubtree(go, subtree);
  for (GameObject* g : subtree) {
    size_t idx = g->registryIndex_;
    if (idx < objects_.size() && objects_[idx].get() == g) {
      std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
      // The last object fills the gap, so removal does not shift the others. With five objects and
      // index 1, the object at 4 moves to 1, its index becomes 1 and the last slot is dropped. The
      // order of objects_ is therefore not creation order.
      if (idx + 1 != objects_.size()) {
        objects_[idx] = std::move(objects_.back());
        objects_[idx]->registryIndex_ = idx;
      }
      objects_.pop_back();
      // `owned` deletes the object and its components here.
    }
  }
  GiveBack(spareOrders_, subtree);
}

void World::RunDeferredDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    // An entry whose target has gone in the meantime is dropped. After an erase the index stays,
    // as the next entry has moved into its place.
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
    thread_local std::vector<Ref<Object>> spare;  // the batch's storage, kept between frames
    BorrowedVector<Ref<Object>> batch(spare);
    // Swapping empties the queue before any hook runs, so what the hooks destroy is collected for
    // the next round and does not disturb the batch being walked.
    batch->swap(destroyQueue_);
    for (auto& r : *batch)
      if (Object* o = r.get()) Teardown(o);
  }
}

// ---------------------------------------------------------------------------------------------
// Activation

namespace {
// Counts an activation under way for as long as it runs.
struct ActivationScope {
  explicit ActivationScope(int& depth) : depth_(depth) { ++depth_; }
  ~ActivationScope() { --depth_; }
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;
  int& depth_;
};
}  // namespace

void World::OnComponentAttached(Component* c) {
  c->world_ = this;
  // Set even during a build, when the hooks below are held back, because the lists also hold
  // inactive components.
  if (c->listedKinds_) listedDirty_ = true;
  if (building()) return;
  if (c->gameObject_->activeInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  const ActivationScope scope(activating_);
  if (!c->awoken_) {
    // Set before the call, so that an activation started from within Awake does not run it again.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component or switched its object off; OnEnable must not follow
    // then.
    if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    // Entered in the frame lists before the hook, so an OnEnable that disables its own component
    // finds it there to be removed.
    AddToFrames(c);
    c->OnEnable();
  }
}

void World::Activate(GameObject* root) {
  const ActivationScope scope(activating_);
  std::vector<GameObject*> order = TakeSpare(spareOrders_);
  CollectSubtree(root, order);
  // Handles replace the raw pointers because a hook may destroy objects that are still waiting for
  // their turn; those then read none and are skipped.
  std::vector<Ref<GameObject>> refs = TakeSpare(spareRefs_);
  refs.assign(order.begin(), order.end());
  GiveBack(spareOrders_, order);
  for (auto& r : refs) {
    GameObject* g = r.get();
    if (!g || !g->activeInHierarchy()) continue;
    // An index loop, since Awake may add components. Those were already activated when attached,
    // and their flags keep this pass from repeating the hooks.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      ActivateComponent(g->components_[i].get());
      // The handle is asked first: if the hook freed the object, g must not be read.
      if (!r.get() || !g->activeInHierarchy()) break;
    }
  }
  GiveBack(spareRefs_, refs);
}

void World::DeactivateSubtree(GameObject* root) {
  std::vector<GameObject*> order = TakeSpare(spareOrders_);
  CollectSubtree(root, order);
  for (GameObject* g : order) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      // Routines end for every component of a deactivated object, disabled ones included.
      // Disabling a single component through OnEnabledChanged does not stop its routines here.
      StopRoutines(c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        RemoveFromFrames(c);
        c->OnDisable();
      }
    }
  }
  GiveBack(spareOrders_, order);
}

void World::OnActiveChanged(GameObject* go) {
  if (building()) return;
  // The state in the hierarchy decides, not the object's own switch. An object switched on under
  // an inactive parent goes the other way, where components that were never enabled get no
  // OnDisable.
  if (go->activeInHierarchy())
    Activate(go);
  else
    DeactivateSubtree(go);
}

void World::OnEnabledChanged(Component* c) {
  if (building() || c->destroyed_ || !c->gameObject_->activeInHierarchy()) return;
  // Comparing the wanted state with enableCalled_ pairs the hooks: each OnDisable follows an
  // OnEnable, and setting the same state twice does nothing.
  if (c->enabled_ && !c->enableCalled_) {
    ActivateComponent(c);
  } else if (!c->enabled_ && c->enableCalled_) {
    c->enableCalled_ = false;
    RemoveFromFrames(c);
    c->OnDisable();
  }
}

// ---------------------------------------------------------------------------------------------
// Lookups

void World::ForEachObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) {
  WalkObjects(visit, includeInactive);
}

void World::RebuildListed() {
  for (auto& list : listed_) list.clear();
  // Every object, active or not: activity and destruction are checked when the list is read, so
  // only attaching, destroying and moving things in the hierarchy make a rebuild.
  auto collect = [this](GameObject& go) {
    // The kinds are a bit mask, so a component may enter several lists: a mask of 5 puts it into
    // lists 0 and 2.
    for (auto& c : go.components_)
      if (c->listedKinds_)
        for (size_t k = 0; k < kListedKinds; ++k)
          if (c->listedKinds_ & (1u << k)) listed_[k].push_back(c.get());
    return true;
  };
  auto walkAll = [&](Scene& s) {
    for (Transform* root : s.roots_) {
      std::vector<Transform*>& stack = listedStack_;
      stack.clear();
      stack.push_back(root);
      while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        collect(*t->gameObject());
        // Pushed last to first, so the first child is popped next and its whole subtree comes
        // before its sibling. This gives the order of WalkTree without recursion.
        for (size_t i = t->children_.size(); i-- > 0;) stack.push_back(t->children_[i]);
      }
    }
  };
  for (auto& s : scenes_)
    if (s.get() != persistent_) walkAll(*s);
  // The persistent scene comes last, as in WalkObjects, so both ways of looking up answer in the
  // same order.
  walkAll(*persistent_);
  listedDirty_ = false;
  ++listedBuilds_;
}

// Applies to one component the conditions WalkObjects applies on its way down: a loaded scene, and
// each object up to the root switched on and not being destroyed. The component's own enabled flag
// plays no part.
bool World::IsFindable(const Component* c) const {
  if (c->destroyed_) return false;
  const GameObject* go = c->gameObject_;
  if (!go->scene_ || !go->scene_->loaded_) return false;
  for (const Transform* t = go->transform_; t; t = t->parent_) {
    const GameObject* g = t->gameObject();
    if (!g->activeSelf_ || g->IsDestroying()) return false;
  }
  return true;
}

GameObject* World::Find(std::string_view name) {
  GameObject* found = nullptr;
  WalkObjects(
      [&](GameObject& go) {
        if (go.name() == name) found = &go;
        // Answering false ends the walk, so the first match in hierarchy order wins; without a
        // match the result is null.
        return found == nullptr;
      },
      false);
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  WalkObjects(
      [&](GameObject& go) {
        if (go.tag() == tag) found = &go;
        return found == nullptr;
      },
      false);
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  WalkObjects(
      [&](GameObject& go) {
        if (go.tag() == tag) out.push_back(&go);
        return true;
      },
      false);
  return out;
}

}  // namespace engine
