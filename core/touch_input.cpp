/*
 * Routes the first touch of each frame to callbacks subscribed per game object. Update hands the
 * touch to Route, which sends it to the focused object or, without one, to the listener hit by a
 * ray from the main camera; Dispatch then picks the callback kind from the touch phase and Call
 * runs it. Subscriptions live in four maps keyed by instance id, plus a listener list that the ray
 * hit is matched against. Callbacks may change subscriptions while they run, so removed entries
 * are parked until the outermost call returns, and a change counter keeps remembered lookups from
 * going stale.
 */
#include "core/touch_input.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace {
engine::Vector3 Flat(engine::Vector2 p) { return {p.x, p.y, 0.f}; }
}  // namespace

// The drag threshold is taken from the screen height at this moment; Update does not work it out
// again.
void TouchInput::Start() {
  // Storage for the walks of the first touches, taken now rather than on the first touch.
  spareEntries_.reserve(kSpareEntries);
  retired_.reserve(4);
  hitScratch_.reserve(4);
  // Whole-number arithmetic: 1080 pixels at 5 percent is 54.
  dragDistance = static_cast<float>((engine::Screen::height() * swipeDistance) / 100);
}

void TouchInput::Update() {
  const std::vector<engine::Touch>& touches = engine::Input::touches();
  if (touches.empty()) {
    focusedObject.Reset();
    // Rearms the missing-camera warning, which is otherwise logged once for a whole stretch of
    // touching.
    warnedNoCamera_ = false;
    return;
  }
  // Every new gesture starts afresh, on an object or not: its swipe test never looks at an
  // earlier gesture's positions, and an earlier gesture's focus never takes it over.
  const engine::Touch first = touches.front();
  if (first.phase == engine::TouchPhase::Began) {
    focusedObject.Reset();
    firstPos = lastPos = Flat(first.position);
  }
  Route(first.position, &first);
}

// --- Subscriptions

void TouchInput::AddInputCallbacks(engine::GameObject* target, Callback OnTap, Callback OnTouch,
                                   Callback OnMove, Callback OnRelease) {
  if (!target) {
    engine::Log::Warning("TouchInput: Can't add callbacks without a target object");
    return;
  }
  // Puts the target on the list that Route matches ray hits against; map entries alone would not
  // be found from a hit.
  SubscribeObject(target);
  SubscribeTap(target, std::move(OnTap));
  SubscribeTouch(target, std::move(OnTouch));
  SubscribeMove(target, std::move(OnMove));
  SubscribeRelease(target, std::move(OnRelease));
}

void TouchInput::AddTapCallback(engine::GameObject* target, Callback OnTap) {
  if (!target) {
    engine::Log::Warning("TouchInput: Can't add callbacks without a target object");
    return;
  }
  SubscribeObject(target);
  SubscribeTap(target, std::move(OnTap));
}

void TouchInput::AddDragCallbacks(engine::GameObject* target, Callback OnTouch, Callback OnMove,
                                  Callback OnRelease) {
  if (!target) {
    engine::Log::Warning("TouchInput: Can't add callbacks without a target object");
    return;
  }
  SubscribeObject(target);
  SubscribeTouch(target, std::move(OnTouch));
  SubscribeMove(target, std::move(OnMove));
  SubscribeRelease(target, std::move(OnRelease));
}

void TouchInput::RemoveTapCallback(engine::GameObject* target) {
  if (!target) return;
  RemoveFromList(tapDict, target);
  CheckHasListeners(target);
}

// Undoes AddDragCallbacks as a whole: the touch and move callbacks go along with the release one,
// and a tap callback stays.
void TouchInput::RemoveReleaseCallback(engine::GameObject* target) {
  if (!target) return;
  RemoveFromList(touchDict, target);
  RemoveFromList(moveDict, target);
  RemoveFromList(releaseDict, target);
  CheckHasListeners(target);
}

void TouchInput::RemovInputCallbacks(engine::GameObject* target) {
  if (!target) return;
  RemoveTapCallback(target);
  RemoveReleaseCallback(target);
  CheckHasListeners(target);
}

// Besides answering, this drops the target from the listener list once none of the four maps holds
// it. An entry with an empty callback still counts as a listener.
bool TouchInput::CheckHasListeners(engine::GameObject* target) {
  if (!target) return false;
  if (ListContains(tapDict, target) || ListContains(touchDict, target) ||
      ListContains(moveDict, target) || ListContains(releaseDict, target))
    return true;
  const uint64_t id = target->InstanceId();
  listenersList.erase(std::remove_if(listenersList.begin(), listenersList.end(),
                                     [id](const Listener& l) { return l.id == id; }),
                      listenersList.end());
  return false;
}

void TouchInput::RemoveNullCallbacks() {
  // The ids are collected first because erasing from the list would upset a loop over it. The id
  // saved at subscription is used, since a destroyed object can no longer be asked for its own.
  std::vector<uint64_t> gone;
  for (const Listener& l : listenersList)
    if (!l.object) gone.push_back(l.id);
  for (uint64_t id : gone) {
    listenersList.erase(std::remove_if(listenersList.begin(), listenersList.end(),
                                       [id](const Listener& l) { return l.id == id; }),
                        listenersList.end());
    for (CallbackMap* map : {&tapDict, &touchDict, &moveDict, &releaseDict}) {
      // Extracted rather than erased, so that a callback running right now outlives its removal.
      CallbackMap::node_type entry = map->extract(id);
      if (!entry.empty()) Retire(std::move(entry));
    }
  }
}

void TouchInput::SubscribeObject(engine::GameObject* target) {
  if (!target) return;
  const uint64_t id = target->InstanceId();
  // One list entry per object, however many callbacks it has; a duplicate would make Route
  // dispatch the same touch to it twice.
  for (const Listener& l : listenersList)
    if (l.id == id) return;
  listenersList.push_back({engine::Ref<engine::GameObject>(target), id});
}

void TouchInput::SubscribeTap(engine::GameObject* target, Callback callback) {
  Subscribe(tapDict, target, std::move(callback));
}
void TouchInput::SubscribeTouch(engine::GameObject* target, Callback callback) {
  Subscribe(touchDict, target, std::move(callback));
}
void TouchInput::SubscribeMove(engine::GameObject* target, Callback callback) {
  Subscribe(moveDict, target, std::move(callback));
}
void TouchInput::SubscribeRelease(engine::GameObject* target, Callback callback) {
  Subscribe(releaseDict, target, std::move(callback));
}

void TouchInput::Subscribe(CallbackMap& map, engine::GameObject* target, Callback callback) {
  if (!target) return;
  // A new callback replaces the old one. The old entry must leave first, because neither emplace
  // nor insert overwrites an existing key. Outside a running callback its storage becomes a spare
  // that can be taken again just below.
  RemoveFromList(map, target);
  // Counted even when nothing was removed: Call may have remembered that this object has no
  // callback, and that answer is now out of date.
  ++changes_;
  if (spareEntries_.empty()) {
    map.emplace(target->InstanceId(), std::move(callback));
    return;
  }
  // Reuses a retired map node by giving it a new key and callback, so no new node has to be
  // allocated.
  CallbackMap::node_type entry = std::move(spareEntries_.back());
  spareEntries_.pop_back();
  entry.key() = target->InstanceId();
  entry.mapped() = std::move(callback);
  map.insert(std::move(entry));
}

bool TouchInput::RemoveFromList(CallbackMap& map, engine::GameObject* target) {
  if (!target) return false;
  CallbackMap::node_type entry = map.extract(target->InstanceId());
  if (entry.empty()) return false;
  Retire(std::move(entry));
  return true;
}

void TouchInput::Retire(CallbackMap::node_type entry) {
  // Call keeps a pointer into the map entry; without this step it could go on using an entry that
  // has been emptied or handed to another object.
  ++changes_;
  // While a callback runs, this entry may own the very function being executed, so it is parked
  // instead of cleared.
  if (calling_ > 0)
    retired_.push_back(std::move(entry));
  else
    Reuse(std::move(entry));
}

// The callback goes now, as with an erase; the entry's storage serves the next subscription
// (hands are switched off and on again with every task).
void TouchInput::Reuse(CallbackMap::node_type entry) {
  entry.mapped() = nullptr;
  // Beyond the limit the node is not kept and its storage is freed when this function returns.
  if (spareEntries_.size() < kSpareEntries) spareEntries_.push_back(std::move(entry));
}

TouchInput::CallbackMap& TouchInput::Map(Kind kind) {
  switch (kind) {
    case kTap:
      return tapDict;
    case kTouch:
      return touchDict;
    case kMove:
      return moveDict;
    case kRelease:
    case kKinds:
      break;
  }
  return releaseDict;
}

bool TouchInput::ListContains(const CallbackMap& map, engine::GameObject* target) const {
  return target && map.count(target->InstanceId()) > 0;
}

// --- Per-frame steps

bool TouchInput::HasInput() const { return engine::Input::touchCount() > 0; }

engine::Vector2 TouchInput::GetInput() const { return engine::Input::GetTouch(0).position; }

// Measures each axis on its own, and strictly. With a threshold of 54, a move of 55 pixels
// sideways is a release and one of 54 a tap; 40 across and 40 up is also a tap, though the
// diagonal is about 57. The lift position is not included, as lastPos still holds the last begin
// or move.
bool TouchInput::DistanceTriggeredRelease() const {
  return dragDistance < std::fabs(lastPos.x - firstPos.x) ||
         dragDistance < std::fabs(lastPos.y - firstPos.y);
}

// The given position only steers the ray; callbacks receive the touch's own position. Without a
// touch nothing is dispatched.
void TouchInput::HandleInput(engine::Vector2 position) {
  const std::vector<engine::Touch>& touches = engine::Input::touches();
  if (touches.empty()) return Route(position, nullptr);
  const engine::Touch first = touches.front();
  Route(position, &first);
}

void TouchInput::Route(engine::Vector2 position, const engine::Touch* first) {
  // Focus skips both the interface test and the ray, so a drag keeps reaching its object after the
  // finger has left it or slid over the interface. If the object has been destroyed, the touch is
  // routed afresh.
  if (engine::GameObject* focused = focusedObject.get()) {
    if (first) Dispatch(focused, *first);
    return;
  }
  // Finger 0 over the interface, or the first touch (the mouse without one): one cast when the
  // first touch is finger 0, as it is whenever a single finger is down.
  const bool overInterface =
      first && first->fingerId == 0
          ? engine::EventSystem::IsPointOverGameObject(first->position)
          : engine::EventSystem::IsPointerOverGameObject(0) || IsPointerOverUIObject();
  if (overInterface) return;

  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    if (!warnedNoCamera_) engine::Log::Warning("TouchInput: No main camera to cast the touch from");
    warnedNoCamera_ = true;
    return;
  }
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(Flat(position)), hit)) return;
  engine::Transform* hitTransform = hit.transform;

  // Callbacks may subscribe or unsubscribe while we walk: the listeners on the hit object are
  // picked first (an object's transform is its own for life), then called while they live.
  std::vector<engine::Ref<engine::GameObject>> local;
  // A callback may call HandleInput and so re-enter this function. The inner call then needs a
  // list of its own, because the shared one is still being walked.
  std::vector<engine::Ref<engine::GameObject>>& hitListeners = walking_ ? local : hitScratch_;
  hitListeners.clear();
  for (const Listener& l : listenersList) {
    engine::GameObject* go = l.object.get();
    // Matched by identity: a listener on a parent or child of the hit transform is not picked.
    if (go && go->transform() == hitTransform) hitListeners.push_back(l.object);
  }
  // Only the outermost walk may clear the flag; an inner one doing so would free the shared list
  // for reuse too early.
  const bool outer = !walking_;
  walking_ = true;
  for (size_t i = 0; i < hitListeners.size(); ++i)
    if (engine::GameObject* go = hitListeners[i].get())
      if (first) Dispatch(go, *first);
  if (outer) walking_ = false;
}

// Sends the current touch straight to the target, with no focus, interface or ray test.
void TouchInput::HandleEvent(engine::GameObject* target) {
  if (!target || !HasInput()) return;
  Dispatch(target, engine::Input::GetTouch(0));
}

void TouchInput::Dispatch(engine::GameObject* target, const engine::Touch& touch) {
  if (!target) return;
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      OnTouchDetected(target, touch.position);
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      OnMoveDetected(target, touch.position);
      break;
    case engine::TouchPhase::Ended:
      // Tested before OnReleaseDetected moves lastPos to the lift point. A tap leaves the focus in
      // place; Update drops it on the next frame without touches or when a new first touch begins.
      if (DistanceTriggeredRelease())
        OnReleaseDetected(target, touch.position);
      else
        OnTapDetected(target);
      break;
    case engine::TouchPhase::Canceled:
      // No callback runs on a cancelled touch, and the focus stays until Update clears it.
      break;
  }
}

void TouchInput::OnTouchDetected(engine::GameObject* target, engine::Vector2 position) {
  // Focus is taken even when the object has no touch callback, so a tap-only object also holds the
  // finger. Dragged past the threshold, it ends in a release that finds no callback, and no tap is
  // reported.
  focusedObject = engine::Ref<engine::GameObject>(target);
  firstPos = lastPos = Flat(position);
  Call(kTouch, target, firstPos);
}

void TouchInput::OnMoveDetected(engine::GameObject* target, engine::Vector2 position) {
  // A move does not take the focus: a finger that went down elsewhere and slides over listeners
  // reaches whichever one the ray hits in that frame.
  lastPos = Flat(position);
  Call(kMove, target, lastPos);
}

void TouchInput::OnReleaseDetected(engine::GameObject* target, engine::Vector2 position) {
  // Cleared before the callback runs, so a focus set from inside the callback is kept.
  focusedObject.Reset();
  lastPos = Flat(position);
  Call(kRelease, target, lastPos);
}

// The tap reports the last begin or move position, not where the finger lifted.
void TouchInput::OnTapDetected(engine::GameObject* target) { Call(kTap, target, lastPos); }

bool TouchInput::IsPointerOverUIObject() const {
  engine::Vector2 at = HasInput() ? GetInput() : engine::Vector2(engine::Input::mousePosition());
  return engine::EventSystem::IsPointOverGameObject(at);
}

// A held finger reaches the same object's callback frame after frame: the entry found last is
// taken again while no map has changed since.
void TouchInput::Call(Kind kind, engine::GameObject* target, engine::Vector3 position) {
  if (!target) return;
  const uint64_t id = target->InstanceId();
  Found& found = found_[kind];
  // The remembered entry holds only for the same object and an unchanged counter. A miss is
  // remembered too, as null, so an object without this kind of callback is not looked up every
  // frame.
  if (found.changes != changes_ || found.id != id) {
    CallbackMap& map = Map(kind);
    auto it = map.find(id);
    found = {id, changes_, it == map.end() ? nullptr : &it->second};
  }
  Callback* callback = found.callback;
  // A subscription can hold an empty callback, for instance when AddInputCallbacks is given fewer
  // than four real ones.
  if (!callback || !*callback) return;
  // The callback may replace or remove its own entry while it runs: entries taken out meanwhile
  // stay whole until the outermost callback has returned.
  struct Running {
    TouchInput& router;
    explicit Running(TouchInput& r) : router(r) { ++router.calling_; }
    ~Running() {
      // Calls can nest: if a callback triggers another, the count goes from 2 back to 1 and parked
      // entries wait; they are released only at 0, when no callback is still on the stack.
      if (--router.calling_ == 0 && !router.retired_.empty()) router.ReuseRetired();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
  } running(*this);
  (*callback)({position.x, position.y});
}

void TouchInput::ReuseRetired() {
  // Taken out of the member first: clearing a callback destroys what it captured, and that may
  // come back into this object and add to retired_ during the loop.
  std::vector<CallbackMap::node_type> retired = std::move(retired_);
  retired_.clear();
  for (CallbackMap::node_type& entry : retired) Reuse(std::move(entry));
  // Kept for its storage unless letting go of a callback retired more meanwhile.
  if (retired_.empty()) {
    retired.clear();
    retired_ = std::move(retired);
  }
}
