// The single-touch router: objects subscribe with up to four callbacks (tap, touch, move,
// release); each frame the router looks at the first touch only, finds the subscribed object it
// concerns by a ray from the main camera, and calls that object's callbacks. A touch that began
// on an object keeps that object (focus) until it ends; other touches reach no object while
// they are over the interface. Each router instance keeps its own focus and subscribers.
//
// The four maps are changed only through the calls below (subscribing, removing, purging): the
// router keeps the entry each map gave last for an object, while none of them has changed since.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/math.h"

class TouchInput : public engine::Component {
 public:
  // Screen position in pixels.
  using Callback = std::function<void(engine::Vector2 position)>;
  // One callback per subscribed object, keyed by the object's instance id (never reused).
  using CallbackMap = std::unordered_map<uint64_t, Callback>;

  TouchInput() = default;

  // Swipe threshold in percent of the screen height, read once when the router starts.
  int swipeDistance = 5;
  engine::Vector3 firstPos;  // where the current gesture began (z always 0)
  engine::Vector3 lastPos;   // latest position seen for the touch being handled
  float dragDistance = 0.f;  // the swipe threshold in pixels
  engine::Ref<engine::GameObject> focusedObject;
  CallbackMap tapDict;
  CallbackMap touchDict;
  CallbackMap moveDict;
  CallbackMap releaseDict;
  // A subscribed object; the id outlives the object, so a destroyed one can still be purged.
  struct Listener {
    engine::Ref<engine::GameObject> object;
    uint64_t id = 0;
  };
  // Every subscribed object once, in subscription order.
  std::vector<Listener> listenersList;

  void AddInputCallbacks(engine::GameObject* target, Callback OnTap, Callback OnTouch,
                         Callback OnMove, Callback OnRelease);
  void AddTapCallback(engine::GameObject* target, Callback OnTap);
  void AddDragCallbacks(engine::GameObject* target, Callback OnTouch, Callback OnMove,
                        Callback OnRelease);
  void RemoveTapCallback(engine::GameObject* target);
  // Removes the touch, move and release callbacks.
  void RemoveReleaseCallback(engine::GameObject* target);
  void RemovInputCallbacks(engine::GameObject* target);
  // Whether any map holds the object; if none does, the object leaves the list.
  bool CheckHasListeners(engine::GameObject* target);
  // Drops every destroyed object from the list and the four maps.
  void RemoveNullCallbacks();

  void SubscribeObject(engine::GameObject* target);
  void SubscribeTap(engine::GameObject* target, Callback callback);
  void SubscribeTouch(engine::GameObject* target, Callback callback);
  void SubscribeMove(engine::GameObject* target, Callback callback);
  void SubscribeRelease(engine::GameObject* target, Callback callback);
  // Replaces any entry of the object.
  void Subscribe(CallbackMap& map, engine::GameObject* target, Callback callback);
  bool RemoveFromList(CallbackMap& map, engine::GameObject* target);
  bool ListContains(const CallbackMap& map, engine::GameObject* target) const;

  bool HasInput() const;
  engine::Vector2 GetInput() const;
  bool DistanceTriggeredRelease() const;

  void HandleInput(engine::Vector2 position);
  void HandleEvent(engine::GameObject* target);
  void OnTouchDetected(engine::GameObject* target, engine::Vector2 position);
  void OnMoveDetected(engine::GameObject* target, engine::Vector2 position);
  void OnReleaseDetected(engine::GameObject* target, engine::Vector2 position);
  void OnTapDetected(engine::GameObject* target);
  bool IsPointerOverUIObject() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  enum Kind { kTap, kTouch, kMove, kRelease, kKinds };
  CallbackMap& Map(Kind kind);
  // HandleInput and HandleEvent with the first touch read once by the caller (`first` is null
  // without a touch).
  void Route(engine::Vector2 position, const engine::Touch* first);
  void Dispatch(engine::GameObject* target, const engine::Touch& touch);
  // Calls the object's callback of that kind, if any, with `position`.
  void Call(Kind kind, engine::GameObject* target, engine::Vector3 position);
  // Takes an entry out of its map; one taken while a callback runs is kept whole until the
  // outermost callback returns (it may be the one running).
  void Retire(CallbackMap::node_type entry);
  void Reuse(CallbackMap::node_type entry);
  void ReuseRetired();

  // The entry (or none) a map gave last for an object, valid while `changes` is `changes_`.
  struct Found {
    uint64_t id = 0;
    uint64_t changes = 0;  // 0: nothing found yet
    Callback* callback = nullptr;
  };
  Found found_[kKinds];
  uint64_t changes_ = 1;  // grows with every change of any map
  int calling_ = 0;       // callbacks running, nested ones counted
  std::vector<CallbackMap::node_type> retired_;

  bool warnedNoCamera_ = false;  // once per touch
  // The listeners on the object a touch hit, kept for its storage; a nested walk uses its own.
  std::vector<engine::Ref<engine::GameObject>> hitScratch_;
  bool walking_ = false;
  // Entries taken out of the maps, kept empty for their storage.
  static constexpr size_t kSpareEntries = 32;
  std::vector<CallbackMap::node_type> spareEntries_;
};
