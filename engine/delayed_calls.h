// The world's delayed calls (Component::Invoke): by owner and interned name, on scaled or
// unscaled time, once or repeating. A pass fires every call due at its start in due order (equal
// due times in request order); calls requested or rescheduled by a pass are due from the next
// one at the earliest.
//
// Each clock keeps its calls' keys sorted by (due, request) with the fired ones consumed from the
// front; keys requested since the last pass wait in a side list that is merged in at the start of
// the next one (appended when it sorts after the rest, as a repeating call's next time usually
// does). A pass costs the calls it fires plus the merge, and allocates nothing once warm. Each
// owner threads its own calls into a list, so cancelling and asking by name cost only its calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class DelayedCalls {
 public:
  DelayedCalls() = default;
  DelayedCalls(const DelayedCalls&) = delete;
  DelayedCalls& operator=(const DelayedCalls&) = delete;

  // `repeat` < 0: once; otherwise the seconds between calls (0: every pass).
  void Add(Component* owner, std::string_view name, double due, float repeat, TimeMode mode,
           std::function<void()> fn);
  // A call of one of the owner's own operations.
  void Add(Component* owner, std::string_view name, double due, float repeat, TimeMode mode,
           void (Component::*method)());
  void Cancel(const Component* owner, std::string_view name, bool allNames);
  bool Has(const Component* owner, std::string_view name, bool anyName) const;
  // The owner is going: its calls go with it.
  void DropOwner(Component* owner);
  void Clear();
  // Calls waiting to fire.
  int pending() const { return live_; }

  // Fires the calls due at `scaledNow` / `unscaledNow`.
  void Run(double scaledNow, double unscaledNow);

 private:
  static constexpr int32_t kNone = -1;
  struct Call {
    Ref<Component> owner;
    std::function<void()> fn;
    void (Component::*method)() = nullptr;  // called on the owner when there is no `fn`
    double due = 0;
    uint64_t seq = 0;  // request order; a repeating call keeps its own
    uint32_t name = 0;
    float repeat = -1.f;
    TimeMode mode = TimeMode::Scaled;
    bool live = false;
    int32_t prevOfOwner = kNone;  // the owner's list of calls
    int32_t nextOfOwner = kNone;
  };
  struct Key {
    double due;
    uint64_t seq;
    uint32_t slot;
    bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
  };
  // The keys of one clock.
  struct Queue {
    std::vector<Key> sorted;  // from `head` on, by (due, seq)
    size_t head = 0;
    std::vector<Key> incoming;  // requested since the last pass, in request order
    std::vector<Key> scratch;   // merge buffer, kept for its storage
  };
  static int Index(TimeMode mode) { return mode == TimeMode::Scaled ? 0 : 1; }
  // Names are interned for the whole process: a name keeps its id from one world to the next,
  // so a fresh world does not build the table again.
  static uint32_t Intern(std::string_view name);
  // The interned id of a name already seen, or 0.
  static uint32_t Lookup(std::string_view name);
  uint32_t Insert(Component* owner, std::string_view name, double due, float repeat, TimeMode mode);
  bool Stale(const Key& k) const;
  void Free(uint32_t slot);
  bool OwnedBy(uint32_t slot, const Component* owner) const;
  void Settle(Queue& q);
  void PurgeStale();
  void Fire(const Key& k, double now);

  std::vector<Call> calls_;
  std::vector<uint32_t> freeSlots_;
  Queue queues_[2];  // scaled, unscaled
  uint64_t seq_ = 0;
  int live_ = 0;
  size_t keys_ = 0;  // keys in all queues; those beyond the live calls are stale
};

}  // namespace engine
