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

void TouchInput::Start() {
  // Storage for the walks of the first touches, taken now rather than on the first touch.
  spareEntries_.reserve(kSpareEntries);
  hitScratch_.reserve(4);
  // Whole-number arithmetic: 1080 pixels at 5 percent is 54.
  dragDistance = static_cast<float>((engine::Screen::height() * swipeDistance) / 100);
}

void TouchInput::Update() {
  if (!HasInput()) {
    focusedObject.Reset();
    warnedNoCamera_ = false;
    return;
  }
  // Every new gesture starts afresh, on an object or not: its swipe test never looks at an
  // earlier gesture's positions, and an earlier gesture's focus never takes it over.
  engine::Touch first = engine::Input::GetTouch(0);
  if (first.phase == engine::TouchPhase::Began) {
    focusedObject.Reset();
    firstPos = lastPos = Flat(first.position);
  }
  HandleInput(GetInput());
}

// --- Subscriptions

void TouchInput::AddInputCallbacks(engine::GameObject* target, Callback OnTap, Callback OnTouch,
                                   Callback OnMove, Callback OnRelease) {
  if (!target) {
    engine::Log::Warning("TouchInput: Can't add callbacks without a target object");
    return;
  }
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
  std::vector<uint64_t> gone;
  for (const Listener& l : listenersList)
    if (!l.object) gone.push_back(l.id);
  for (uint64_t id : gone) {
    listenersList.erase(std::remove_if(listenersList.begin(), listenersList.end(),
                                       [id](const Listener& l) { return l.id == id; }),
                        listenersList.end());
    tapDict.erase(id);
    touchDict.erase(id);
    moveDict.erase(id);
    releaseDict.erase(id);
  }
}

void TouchInput::SubscribeObject(engine::GameObject* target) {
  if (!target) return;
  const uint64_t id = target->InstanceId();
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
  RemoveFromList(map, target);
  if (spareEntries_.empty()) {
    map.emplace(target->InstanceId(), std::move(callback));
    return;
  }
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
  // The callback goes now, as with an erase; the entry's storage serves the next subscription
  // (hands are switched off and on again with every task).
  entry.mapped() = nullptr;
  if (spareEntries_.size() < kSpareEntries) spareEntries_.push_back(std::move(entry));
  return true;
}

bool TouchInput::ListContains(const CallbackMap& map, engine::GameObject* target) const {
  return target && map.count(target->InstanceId()) > 0;
}

// --- Per-frame steps

bool TouchInput::HasInput() const { return engine::Input::touchCount() > 0; }

engine::Vector2 TouchInput::GetInput() const { return engine::Input::GetTouch(0).position; }

bool TouchInput::DistanceTriggeredRelease() const {
  return dragDistance < std::fabs(lastPos.x - firstPos.x) ||
         dragDistance < std::fabs(lastPos.y - firstPos.y);
}

void TouchInput::HandleInput(engine::Vector2 position) {
  if (engine::GameObject* focused = focusedObject.get()) {
    HandleEvent(focused);
    return;
  }
  // Finger 0 over the interface, or the first touch (the mouse without one): one cast when the
  // first touch is finger 0, as it is whenever a single finger is down.
  const bool overInterface =
      HasInput() && engine::Input::GetTouch(0).fingerId == 0
          ? engine::EventSystem::IsPointOverGameObject(GetInput())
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
  std::vector<engine::Ref<engine::GameObject>>& hitListeners = walking_ ? local : hitScratch_;
  hitListeners.clear();
  for (const Listener& l : listenersList) {
    engine::GameObject* go = l.object.get();
    if (go && go->transform() == hitTransform) hitListeners.push_back(l.object);
  }
  const bool outer = !walking_;
  walking_ = true;
  for (size_t i = 0; i < hitListeners.size(); ++i)
    if (engine::GameObject* go = hitListeners[i].get()) HandleEvent(go);
  if (outer) walking_ = false;
}

void TouchInput::HandleEvent(engine::GameObject* target) {
  if (!target || !HasInput()) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      OnTouchDetected(target, touch.position);
      break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      OnMoveDetected(target, touch.position);
      break;
    case engine::TouchPhase::Ended:
      if (DistanceTriggeredRelease())
        OnReleaseDetected(target, touch.position);
      else
        OnTapDetected(target);
      break;
    case engine::TouchPhase::Canceled:
      break;
  }
}

void TouchInput::OnTouchDetected(engine::GameObject* target, engine::Vector2 position) {
  focusedObject = engine::Ref<engine::GameObject>(target);
  firstPos = lastPos = Flat(position);
  Call(touchDict, target, firstPos);
}

void TouchInput::OnMoveDetected(engine::GameObject* target, engine::Vector2 position) {
  lastPos = Flat(position);
  Call(moveDict, target, lastPos);
}

void TouchInput::OnReleaseDetected(engine::GameObject* target, engine::Vector2 position) {
  focusedObject.Reset();
  lastPos = Flat(position);
  Call(releaseDict, target, lastPos);
}

// The tap reports the last begin or move position, not where the finger lifted.
void TouchInput::OnTapDetected(engine::GameObject* target) { Call(tapDict, target, lastPos); }

bool TouchInput::IsPointerOverUIObject() const {
  engine::Vector2 at = HasInput() ? GetInput() : engine::Vector2(engine::Input::mousePosition());
  return engine::EventSystem::IsPointOverGameObject(at);
}

void TouchInput::Call(const CallbackMap& map, engine::GameObject* target,
                      engine::Vector3 position) {
  if (!target) return;
  auto it = map.find(target->InstanceId());
  if (it == map.end() || !it->second) return;
  // A copy: the callback may replace or remove its own entry while it runs.
  Callback callback = it->second;
  callback({position.x, position.y});
}
