// One event of an event hub: anyone subscribes and unsubscribes, only the hub raises.
//
//   EventManager::SceneEvents().SceneReadyEvent.Add(this, &Hud::OnSceneReady);     // OnEnable
//   EventManager::SceneEvents().SceneReadyEvent.Remove(this, &Hud::OnSceneReady);  // OnDisable
//
// A raise calls the handlers that were subscribed when it began, in subscription order; adding
// or removing during a raise changes the list for later raises only. A handler whose owner
// scene object has been destroyed is skipped and pruned (see engine/event.h).
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/event.h"

class GameEvents;
class SceneEvents;
class ActivityEvents;
class ClockEvents;
class SoundEvents;
class PlayerEvents;

using HubHandlerId = engine::HandlerId;

// An engine event whose raise only the hubs can call.
template <class... Args>
class HubEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Owner and operation; removable by the same pair. An owner that is a scene object (or
  // component) is tracked: once it is destroyed its handler is never called again.
  // The operation may be one the owner's class inherits.
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  void Add(O* owner, void (C::*method)(Args...)) {
    event_.Add(owner, method);
  }
  // A callable, with an optional owner; removable by the id it got.
  HubHandlerId Add(const engine::Object* owner, Handler fn) {
    return event_.Add(owner, std::move(fn));
  }
  HubHandlerId Add(Handler fn) { return event_.Add(std::move(fn)); }

  // Removes the last entry equal to (owner, operation); anything else leaves the list as it is.
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  bool Remove(O* owner, void (C::*method)(Args...)) {
    return event_.Remove(owner, method);
  }
  bool Remove(HubHandlerId id) { return event_.Remove(id); }

  // Live handlers.
  int Count() const { return event_.Count(); }

 private:
  friend class GameEvents;
  friend class SceneEvents;
  friend class ActivityEvents;
  friend class ClockEvents;
  friend class SoundEvents;
  friend class PlayerEvents;

  void Raise(Args... args) { event_.Raise(args...); }

  engine::Event<Args...> event_;
};
