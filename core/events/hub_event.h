// One event of an event hub: anyone subscribes and unsubscribes, only the hub raises.
//
//   EventManager::SceneEvents().SceneReadyEvent.Add(this, &Hud::OnSceneReady);     // OnEnable
//   EventManager::SceneEvents().SceneReadyEvent.Remove(this, &Hud::OnSceneReady);  // OnDisable
//
// A raise calls the handlers that were subscribed when it began, in subscription order; adding
// or removing during a raise changes the list for later raises only (the list is replaced as a
// whole, a raise keeps the one it started with). A handler whose owner scene object has been
// destroyed is skipped and pruned.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"

class GameEvents;
class SceneEvents;
class ActivityEvents;
class ClockEvents;
class SoundEvents;
class PlayerEvents;

using HubHandlerId = uint64_t;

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
    if (!owner || !method) return;
    Entry e = MakeEntry(owner);
    e.key = KeyOf(method);
    C* target = owner;
    e.fn = [target, method](Args... a) { (target->*method)(std::forward<Args>(a)...); };
    Append(std::move(e));
  }

  // A callable, with an optional owner; removable by the id it got.
  HubHandlerId Add(const engine::Object* owner, Handler fn) {
    if (!fn) return 0;
    Entry e = MakeEntry(owner);
    e.fn = std::move(fn);
    return Append(std::move(e));
  }
  HubHandlerId Add(Handler fn) { return Add(static_cast<const engine::Object*>(nullptr), fn); }

  // Removes the last entry equal to (owner, operation); anything else leaves the list as it is.
  template <class O, class C>
  requires std::is_base_of_v<C, O>
  bool Remove(O* owner, void (C::*method)(Args...)) {
    if (!owner || !method) return false;
    const Key k = KeyOf(method);
    const void* raw = RawOf(owner);
    const auto& list = *list_;
    for (size_t i = list.size(); i-- > 0;) {
      const Entry& e = list[i];
      // A dead entry may share the address of a newer owner: never match it.
      if (e.ownerRaw == raw && e.key == k && !(e.tracked && !e.owner.get())) {
        EraseAt(i);
        return true;
      }
    }
    return false;
  }
  bool Remove(HubHandlerId id) {
    const auto& list = *list_;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == id) {
        EraseAt(i);
        return true;
      }
    }
    return false;
  }

  // Live handlers.
  int Count() const {
    int n = 0;
    for (const Entry& e : *list_)
      if (!e.tracked || e.owner.get()) ++n;
    return n;
  }

 private:
  friend class GameEvents;
  friend class SceneEvents;
  friend class ActivityEvents;
  friend class ClockEvents;
  friend class SoundEvents;
  friend class PlayerEvents;

  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool set = false;
    bool operator==(const Key& o) const {
      return set == o.set && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
  };
  struct Entry {
    HubHandlerId id = 0;
    const void* ownerRaw = nullptr;
    engine::Ref<engine::Object> owner;
    bool tracked = false;
    Key key;
    Handler fn;
  };
  using List = std::vector<Entry>;

  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes));
    Key k;
    std::memcpy(k.bytes, &method, sizeof(M));
    k.set = true;
    return k;
  }
  // The address of the whole owner, whichever base the caller names it by.
  template <class C>
  static const void* RawOf(C* owner) {
    if constexpr (std::is_polymorphic_v<C>)
      return owner ? dynamic_cast<const void*>(owner) : nullptr;
    else
      return static_cast<const void*>(owner);
  }
  template <class C>
  static Entry MakeEntry(C* owner) {
    Entry e;
    e.ownerRaw = RawOf(owner);
    if constexpr (std::is_base_of_v<engine::Object, C>) {
      if (owner) {
        const engine::Object* obj = owner;
        e.owner = engine::Ref<engine::Object>(const_cast<engine::Object*>(obj));
        e.tracked = true;
      }
    }
    return e;
  }

  HubHandlerId Append(Entry e) {
    e.id = ++nextId_;
    auto next = std::make_shared<List>(*list_);
    next->push_back(std::move(e));
    list_ = std::move(next);
    return nextId_;
  }
  void EraseAt(size_t i) {
    auto next = std::make_shared<List>(*list_);
    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
    list_ = std::move(next);
  }
  void PruneDead() {
    auto next = std::make_shared<List>();
    for (const Entry& e : *list_)
      if (!e.tracked || e.owner.get()) next->push_back(e);
    list_ = std::move(next);
  }

  void Raise(Args... args) {
    // Keep the list this raise began with alive, whatever the handlers change.
    std::shared_ptr<const List> snapshot = list_;
    bool anyDead = false;
    for (const Entry& e : *snapshot) {
      if (e.tracked && !e.owner.get()) {
        anyDead = true;
        continue;
      }
      e.fn(args...);
    }
    if (anyDead) PruneDead();
  }

  std::shared_ptr<const List> list_ = std::make_shared<const List>();
  HubHandlerId nextId_ = 0;
};
