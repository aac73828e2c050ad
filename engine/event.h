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
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object.h"

namespace engine {

using HandlerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // A handler without an owner lives until removed. With an owner that is a scene object (or
  // component) it dies with the owner.
  HandlerId Add(Fn fn) { return Add(static_cast<const Object*>(nullptr), std::move(fn)); }
  HandlerId Add(const Object* owner, Fn fn) {
    if (!fn) return 0;
    Entry e = MakeEntry(owner);
    e.slot->fn = std::move(fn);
    return Push(std::move(e));
  }

  // Owner and operation, removable by the same pair. The operation may be one the owner's class
  // inherits; the owner need not be a scene object (then it is not tracked).
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  HandlerId Add(O* owner, void (C::*method)(Args...)) {
    if (!owner || !method) return 0;
    Entry e = MakeEntry(owner);
    e.key = KeyOf(method);
    C* target = owner;
    e.slot->fn = [target, method](Args... a) { (target->*method)(a...); };
    return Push(std::move(e));
  }

  // Removes the most recently added entry equal to (owner, method); false when none.
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  bool Remove(O* owner, void (C::*method)(Args...)) {
    if (!owner || !method) return false;
    const Key k = KeyOf(method);
    const void* raw = RawOf(owner);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      // A dead entry may share the address of a newer owner: never match it.
      if (it->ownerRaw == raw && it->key == k && !(it->slot->tracked && !it->slot->owner.get())) {
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  bool Remove(HandlerId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }
  // Removes every handler of one owner.
  template <class O>
  void RemoveAll(const O* owner) {
    const void* raw = RawOf(owner);
    std::erase_if(entries_, [raw](const Entry& e) { return e.ownerRaw == raw; });
  }
  void Clear() { entries_.clear(); }

  // Live handlers (destroyed owners are not counted).
  int Count() const {
    int n = 0;
    for (auto& e : entries_)
      if (!e.slot->tracked || e.slot->owner.get()) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  void Raise(Args... args) {
    // Snapshot: handlers may change the list (or destroy owners) while we call.
    std::vector<std::shared_ptr<Slot>> snapshot;
    snapshot.reserve(entries_.size());
    bool anyDead = false;
    for (auto& e : entries_) {
      if (e.slot->tracked && !e.slot->owner.get()) {
        anyDead = true;
        continue;
      }
      snapshot.push_back(e.slot);
    }
    if (anyDead)
      std::erase_if(entries_,
                    [](const Entry& e) { return e.slot->tracked && !e.slot->owner.get(); });
    // A handler removed during this raise is still called: changes count from the next raise.
    for (auto& s : snapshot) {
      if (s->tracked && !s->owner.get()) continue;
      s->fn(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool set = false;
    bool operator==(const Key& o) const {
      return set == o.set && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
  };
  // The callable and its owner, shared with raises in flight.
  struct Slot {
    Fn fn;
    Ref<Object> owner;
    bool tracked = false;
  };
  struct Entry {
    HandlerId id = 0;
    const void* ownerRaw = nullptr;
    Key key;
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
  };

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
  static const void* RawOf(const C* owner) {
    if constexpr (std::is_polymorphic_v<C>)
      return owner ? dynamic_cast<const void*>(owner) : nullptr;
    else
      return static_cast<const void*>(owner);
  }
  template <class C>
  static Entry MakeEntry(const C* owner) {
    Entry e;
    e.ownerRaw = RawOf(owner);
    if constexpr (std::is_base_of_v<Object, C>) {
      if (owner) {
        const Object* obj = owner;
        e.slot->owner = Ref<Object>(const_cast<Object*>(obj));
        e.slot->tracked = true;
      }
    }
    return e;
  }
  HandlerId Push(Entry e) {
    e.id = ++nextId_;
    HandlerId id = e.id;
    entries_.push_back(std::move(e));
    return id;
  }

  std::vector<Entry> entries_;
  HandlerId nextId_ = 0;
};

}  // namespace engine
