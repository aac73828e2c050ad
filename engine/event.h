// A multicast event. A raise calls the handlers that were subscribed when it began, in
// subscription order; handlers added or removed during a raise count from the next raise.
// A handler bound to an owner object is skipped and pruned once that owner is destroyed.
//
//   ev.Add(this, &Hud::OnCoinsChanged);     // owner + operation: removable by the same pair
//   ev.Remove(this, &Hud::OnCoinsChanged);  // removes the last equal entry
//   auto id = ev.Add(owner, [](int) {...}); // lambdas are removed by the id they got
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

using HandlerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // A handler without an owner lives until removed. With an owner it dies with the owner.
  HandlerId Add(Fn fn) { return Push(nullptr, {}, std::move(fn)); }
  HandlerId Add(const Object* owner, Fn fn) { return Push(owner, {}, std::move(fn)); }

  template <class C>
  HandlerId Add(C* owner, void (C::*method)(Args...)) {
    return Push(owner, KeyOf(method), [owner, method](Args... a) { (owner->*method)(a...); });
  }

  // Removes the most recently added entry equal to (owner, method); false when none.
  template <class C>
  bool Remove(C* owner, void (C::*method)(Args...)) {
    Key k = KeyOf(method);
    const Object* o = owner;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->ownerRaw == o && it->key == k && (!it->hasOwner || it->owner.get())) {
        Erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Remove(HandlerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    Erase(it);
    return true;
  }
  // Removes every handler of one owner.
  void RemoveAll(const Object* owner) {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = it->ownerRaw == owner ? entries_.erase(it) : std::next(it);
  }
  void Clear() { entries_.clear(); }

  // Live handlers (destroyed owners are not counted).
  int Count() const {
    int n = 0;
    for (auto& e : entries_)
      if (!e.hasOwner || e.owner.get()) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    // Snapshot by value: handlers may change the list (or this event's owner) while we call.
    std::vector<std::shared_ptr<Slot>> snapshot;
    snapshot.reserve(entries_.size());
    bool anyDead = false;
    for (auto& e : entries_) {
      if (e.hasOwner && !e.owner.get()) {
        anyDead = true;
        continue;
      }
      snapshot.push_back(e.slot);
    }
    if (anyDead) Prune();
    // A handler removed during this raise is still called: changes count from the next raise.
    for (auto& s : snapshot) {
      if (s->hasOwner && !s->owner.get()) continue;
      s->fn(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Key {
    unsigned char bytes[sizeof(void (Object::*)())] = {};
    bool set = false;
    bool operator==(const Key& o) const {
      return set == o.set && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
  };
  // The callable and its owner, shared with raises in flight.
  struct Slot {
    Fn fn;
    Ref<Object> owner;
    bool hasOwner = false;
  };
  struct Entry {
    HandlerId id;
    const Object* ownerRaw;
    Ref<Object> owner;
    bool hasOwner;
    Key key;
    std::shared_ptr<Slot> slot;
  };

  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes));
    Key k;
    std::memcpy(k.bytes, &method, sizeof(M));
    k.set = true;
    return k;
  }

  HandlerId Push(const Object* owner, Key key, Fn fn) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    slot->hasOwner = owner != nullptr;
    if (owner) slot->owner = Ref<Object>(const_cast<Object*>(owner));
    HandlerId id = ++nextId_;
    entries_.push_back(Entry{id, owner, slot->owner, owner != nullptr, key, slot});
    return id;
  }
  void Erase(typename std::vector<Entry>::iterator it) { entries_.erase(it); }
  void Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->hasOwner && !it->owner.get()) {
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::vector<Entry> entries_;
  HandlerId nextId_ = 0;
};

}  // namespace engine
