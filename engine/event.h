// A multicast event. A raise calls the handlers that were subscribed when it began, in
// subscription order; handlers added or removed during a raise count from the next raise (a
// handler removed mid-raise is still called by that raise). Raises may nest. A handler bound to
// an owner object is skipped and pruned once that owner is destroyed. Raising allocates nothing.
//
//   ev.Add(this, &Hud::OnCoinsChanged);     // owner + operation: removable by the same pair
//   ev.Remove(this, &Hud::OnCoinsChanged);  // removes the last equal entry
//   auto id = ev.Add(owner, [](int) {...}); // lambdas are removed by the id they got
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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

  Event() = default;
  ~Event() {
    // Destroyed by one of its handlers: the raises in flight finish on the orphaned list.
    if (!raising_) return;
    Raising* outermost = raising_;
    while (outermost->outer) outermost = outermost->outer;
    outermost->orphan.emplace(std::move(entries_));
    for (Raising* r = raising_; r; r = r->outer) {
      r->list = &*outermost->orphan;
      r->eventAlive = false;
    }
  }
  // Copies take the live handlers; raises in flight stay with the original.
  Event(const Event& other) : nextId_(other.nextId_) { other.CopyLiveInto(entries_); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      std::vector<Entry> copy;
      other.CopyLiveInto(copy);
      ReplaceEntries(std::move(copy));
      nextId_ = other.nextId_;
    }
    return *this;
  }
  // A move leaves the source empty, unless the source is being raised: then it copies.
  Event(Event&& other) noexcept : nextId_(other.nextId_) { other.MoveLiveInto(entries_); }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      std::vector<Entry> taken;
      other.MoveLiveInto(taken);
      ReplaceEntries(std::move(taken));
      nextId_ = other.nextId_;
    }
    return *this;
  }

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
  requires std::is_base_of_v<C, O> HandlerId Add(O* owner, void (C::*method)(Args...)) {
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
    for (size_t i = entries_.size(); i-- > 0;) {
      const Entry& e = entries_[i];
      // A dead entry may share the address of a newer owner: never match it.
      if (e.removed == kNever && e.ownerRaw == raw && e.key == k && !Dead(e)) {
        RemoveAt(i);
        return true;
      }
    }
    return false;
  }
  bool Remove(HandlerId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].id == id && entries_[i].removed == kNever) {
        RemoveAt(i);
        return true;
      }
    return false;
  }
  // Removes every handler of one owner.
  template <class O>
  void RemoveAll(const O* owner) {
    const void* raw = RawOf(owner);
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].removed == kNever && entries_[i].ownerRaw == raw) RemoveAt(i);
  }
  void Clear() {
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].removed == kNever) RemoveAt(i);
  }

  // Live handlers (destroyed owners are not counted).
  int Count() const {
    int n = 0;
    for (auto& e : entries_)
      if (e.removed == kNever && !Dead(e)) ++n;
    return n;
  }
  bool Empty() const { return Count() == 0; }

  // Walks the list in place: each entry carries the raise serial at which it was added and, once
  // removed during a raise, the serial at which it went. A raise calls exactly the entries that
  // were in the list when it began, so nested raises each see their own list without a copy.
  void Raise(Args... args) {
    const uint64_t serial = ++serial_;
    RaiseScope scope(*this);
    // Entries added from here on come after these. During a raise the list only grows (removals
    // mark their entry, a destroyed event's entries move whole to the outermost raise), so these
    // stay at their places to the end.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      assert(i < scope.frame.list->size());
      const Entry& e = (*scope.frame.list)[i];
      // Those added since it began lie beyond `n`: only a removal before it can rule one out.
      assert(e.added < serial);
      if (e.removed < serial) continue;
      // Read through the slot, not the entry: the handler may add to the list (moving the
      // entries) or destroy this event. The slot itself stays alive for the whole raise: during
      // one, removals only mark their entry and a destroyed event's entries go to the outermost
      // raise, which keeps them to its end.
      Slot* slot = e.slot.get();
      if (slot->tracked && !slot->owner.get()) {
        if (scope.frame.eventAlive) dirty_ = true;
        continue;
      }
      slot->fn(args...);
    }
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  static constexpr uint64_t kNever = ~uint64_t{0};

  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool set = false;
    bool operator==(const Key& o) const {
      return set == o.set && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
  };
  // The callable and its owner, kept at a stable address while raises call it.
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
    uint64_t added = 0;         // the raise serial current when it was added
    uint64_t removed = kNever;  // the raise serial current when it was removed during a raise
  };
  // One raise in flight, innermost first.
  struct Raising {
    Raising* outer = nullptr;
    std::vector<Entry>* list = nullptr;  // the event's entries, or the orphan once it is gone
    bool eventAlive = true;
    // In the outermost raise: the entries of a destroyed event. Rarely there, so the end of an
    // ordinary raise checks one flag.
    std::optional<std::vector<Entry>> orphan;
  };
  struct RaiseScope {
    Event& ev;
    Raising frame;
    explicit RaiseScope(Event& e) : ev(e) {
      frame.outer = e.raising_;
      frame.list = &e.entries_;
      ev.raising_ = &frame;
    }
    ~RaiseScope() {
      if (!frame.eventAlive) return;
      ev.raising_ = frame.outer;
      if (!ev.raising_ && ev.dirty_) ev.Sweep();
    }
    RaiseScope(const RaiseScope&) = delete;
    RaiseScope& operator=(const RaiseScope&) = delete;
  };

  static bool Dead(const Entry& e) { return e.slot->tracked && !e.slot->owner.get(); }

  // Outside a raise an entry goes at once; during one it is marked and swept after the
  // outermost raise, so the raises in flight keep their places in the list.
  void RemoveAt(size_t i) {
    if (raising_) {
      entries_[i].removed = serial_;
      dirty_ = true;
    } else {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  [[gnu::noinline]] void Sweep() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed != kNever || Dead(e); });
    dirty_ = false;
  }
  void MoveLiveInto(std::vector<Entry>& out) {
    if (raising_) return CopyLiveInto(out);
    CopyLiveInto(out);
    entries_.clear();
    dirty_ = false;
  }
  void CopyLiveInto(std::vector<Entry>& out) const {
    for (const Entry& e : entries_)
      if (e.removed == kNever) {
        out.push_back(e);
        out.back().added = 0;
      }
  }
  void ReplaceEntries(std::vector<Entry> next) {
    if (raising_) {
      Clear();  // marks the current entries; the raises in flight still walk them
      const uint64_t now = serial_;
      for (Entry& e : next) {
        e.added = now;
        entries_.push_back(std::move(e));
      }
    } else {
      for (Entry& e : next) e.added = serial_;
      entries_ = std::move(next);
    }
  }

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
    e.added = serial_;
    HandlerId id = e.id;
    entries_.push_back(std::move(e));
    return id;
  }

  std::vector<Entry> entries_;
  HandlerId nextId_ = 0;
  uint64_t serial_ = 0;  // raises begun so far
  Raising* raising_ = nullptr;
  bool dirty_ = false;  // marked removals or dead owners wait for a sweep
};

}  // namespace engine
