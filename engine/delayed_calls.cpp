#include "engine/delayed_calls.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {
// Stale keys (of cancelled calls) are purged once they outnumber the live calls by this much.
constexpr size_t kPurgeSlack = 64;

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameTable = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;

// Whether a pass at `now` would find no new key in the clock's queue and fire none of it.
template <class Queue>
bool NothingFor(const Queue& q, double now) {
  return q.incoming.empty() && (q.head == q.sorted.size() || !(q.sorted[q.head].due <= now));
}

NameTable& Names() {
  static NameTable names;  // ids from 1
  return names;
}

}  // namespace

uint32_t DelayedCalls::Intern(std::string_view name) {
  NameTable& names = Names();
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  const auto id = static_cast<uint32_t>(names.size() + 1);
  names.emplace(std::string(name), id);
  return id;
}

uint32_t DelayedCalls::Lookup(std::string_view name) {
  const NameTable& names = Names();
  auto it = names.find(name);
  return it == names.end() ? 0 : it->second;
}

void DelayedCalls::Add(Component* owner, std::string_view name, double due, float repeat,
                       TimeMode mode, std::function<void()> fn) {
  calls_[Insert(owner, name, due, repeat, mode)].fn = std::move(fn);
}

void DelayedCalls::Add(Component* owner, std::string_view name, double due, float repeat,
                       TimeMode mode, void (Component::*method)()) {
  calls_[Insert(owner, name, due, repeat, mode)].method = method;
}

uint32_t DelayedCalls::Insert(Component* owner, std::string_view name, double due, float repeat,
                              TimeMode mode) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.owner = Ref<Component>(owner);
  c.fn = nullptr;
  c.method = nullptr;
  c.due = due;
  c.seq = ++seq_;
  c.name = Intern(name);
  c.repeat = repeat;
  c.mode = mode;
  c.live = true;
  // Threaded at the front of the owner's list.
  c.prevOfOwner = kNone;
  c.nextOfOwner = owner->delayedCalls_;
  if (c.nextOfOwner != kNone)
    calls_[static_cast<size_t>(c.nextOfOwner)].prevOfOwner = static_cast<int32_t>(slot);
  owner->delayedCalls_ = static_cast<int32_t>(slot);
  ++live_;
  queues_[Index(mode)].incoming.push_back({c.due, c.seq, slot});
  ++keys_;
  return slot;
}

void DelayedCalls::Free(uint32_t slot) {
  Call& c = calls_[slot];
  if (!c.live) return;
  // Released last: what the callable holds may run code that adds calls (and moves the table).
  std::function<void()> released = std::move(c.fn);
  c.live = false;
  if (c.prevOfOwner != kNone) {
    calls_[static_cast<size_t>(c.prevOfOwner)].nextOfOwner = c.nextOfOwner;
  } else if (Component* owner = c.owner.get()) {
    owner->delayedCalls_ = c.nextOfOwner;
  }
  if (c.nextOfOwner != kNone)
    calls_[static_cast<size_t>(c.nextOfOwner)].prevOfOwner = c.prevOfOwner;
  c.prevOfOwner = c.nextOfOwner = kNone;
  c.owner.Reset();
  c.fn = nullptr;
  c.method = nullptr;
  --live_;
  freeSlots_.push_back(slot);
}

bool DelayedCalls::OwnedBy(uint32_t slot, const Component* owner) const {
  return calls_[slot].live && calls_[slot].owner.get() == owner;
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name, bool allNames) {
  if (!owner) return;
  const uint32_t id = allNames ? 0 : Lookup(name);
  if (!allNames && id == 0) return;
  for (int32_t i = owner->delayedCalls_; i != kNone;) {
    const auto slot = static_cast<uint32_t>(i);
    i = calls_[slot].nextOfOwner;
    if (OwnedBy(slot, owner) && (allNames || calls_[slot].name == id)) Free(slot);
  }
}

bool DelayedCalls::Has(const Component* owner, std::string_view name, bool anyName) const {
  if (!owner) return false;
  const uint32_t id = anyName ? 0 : Lookup(name);
  if (!anyName && id == 0) return false;
  for (int32_t i = owner->delayedCalls_; i != kNone;) {
    const Call& c = calls_[static_cast<size_t>(i)];
    if (c.owner.get() && (anyName || c.name == id)) return true;
    i = c.nextOfOwner;
  }
  return false;
}

void DelayedCalls::DropOwner(Component* owner) {
  for (int32_t i = owner->delayedCalls_; i != kNone;) {
    const auto slot = static_cast<uint32_t>(i);
    i = calls_[slot].nextOfOwner;
    if (OwnedBy(slot, owner)) Free(slot);
  }
  owner->delayedCalls_ = kNone;
}

void DelayedCalls::Clear() {
  for (uint32_t slot = 0; slot < calls_.size(); ++slot) Free(slot);
  for (Queue& q : queues_) {
    q.sorted.clear();
    q.head = 0;
    q.incoming.clear();
  }
  keys_ = 0;
}

bool DelayedCalls::Stale(const Key& k) const {
  const Call& c = calls_[k.slot];
  return !c.live || c.seq != k.seq;
}

void DelayedCalls::PurgeStale() {
  for (Queue& q : queues_) {
    q.sorted.erase(q.sorted.begin(), q.sorted.begin() + static_cast<std::ptrdiff_t>(q.head));
    q.head = 0;
    std::erase_if(q.sorted, [this](const Key& k) { return Stale(k); });
    std::erase_if(q.incoming, [this](const Key& k) { return Stale(k); });
  }
  keys_ = 0;
  for (Queue& q : queues_) keys_ += q.sorted.size() + q.incoming.size();
}

void DelayedCalls::Settle(Queue& q) {
  // Drop the keys fired by earlier passes once they are half the list.
  if (q.head == q.sorted.size()) {
    q.sorted.clear();
    q.head = 0;
  } else if (q.head > q.sorted.size() / 2) {
    q.sorted.erase(q.sorted.begin(), q.sorted.begin() + static_cast<std::ptrdiff_t>(q.head));
    q.head = 0;
  }
  if (q.incoming.empty()) return;
  if (!std::is_sorted(q.incoming.begin(), q.incoming.end()))
    std::sort(q.incoming.begin(), q.incoming.end());
  if (q.head == q.sorted.size()) {
    q.sorted.swap(q.incoming);
    q.head = 0;
  } else if (!(q.incoming.front() < q.sorted.back())) {
    q.sorted.insert(q.sorted.end(), q.incoming.begin(), q.incoming.end());
  } else {
    q.scratch.clear();
    std::merge(q.sorted.begin() + static_cast<std::ptrdiff_t>(q.head), q.sorted.end(),
               q.incoming.begin(), q.incoming.end(), std::back_inserter(q.scratch));
    q.sorted.swap(q.scratch);
    q.head = 0;
  }
  q.incoming.clear();
}

void DelayedCalls::Run(double scaledNow, double unscaledNow) {
  // Most passes find nothing new and nothing due: the tidying up waits for one that does.
  if (NothingFor(queues_[0], scaledNow) && NothingFor(queues_[1], unscaledNow)) return;
  if (keys_ > static_cast<size_t>(live_) + kPurgeSlack &&
      keys_ - static_cast<size_t>(live_) > static_cast<size_t>(live_))
    PurgeStale();
  const double now[2] = {scaledNow, unscaledNow};
  size_t end[2];
  for (int m = 0; m < 2; ++m) {
    Queue& q = queues_[m];
    Settle(q);
    size_t e = q.head;
    while (e < q.sorted.size() && q.sorted[e].due <= now[m]) ++e;
    end[m] = e;
  }
  // Both clocks' due keys in one (due, request) order. The calls only add to the incoming
  // lists, so these ranges hold still while they run.
  size_t at[2] = {queues_[0].head, queues_[1].head};
  while (at[0] < end[0] || at[1] < end[1]) {
    int m;
    if (at[0] == end[0])
      m = 1;
    else if (at[1] == end[1])
      m = 0;
    else
      m = queues_[1].sorted[at[1]] < queues_[0].sorted[at[0]] ? 1 : 0;
    const Key k = queues_[m].sorted[at[m]++];
    --keys_;
    Fire(k, now[m]);
  }
  queues_[0].head = end[0];
  queues_[1].head = end[1];
}

void DelayedCalls::Fire(const Key& k, double now) {
  if (Stale(k)) return;
  Call& c = calls_[k.slot];
  Component* owner = c.owner.get();
  if (!owner) {
    Free(k.slot);
    return;
  }
  void (Component::*method)() = c.method;
  // The callable is moved out for the call: the call may cancel itself or add calls (and move
  // the table).
  std::function<void()> fn = std::move(c.fn);
  c.fn = nullptr;
  const uint64_t seq = c.seq;
  if (c.repeat >= 0.f) {
    c.due = c.repeat > 0.f ? std::max(c.due + c.repeat, now - c.repeat) : now;
    // Catch up at most one missed repeat per frame.
    if (c.due <= now && c.repeat > 0.f) c.due = now + c.repeat;
    queues_[Index(c.mode)].incoming.push_back({c.due, c.seq, k.slot});
    ++keys_;
  } else {
    Free(k.slot);
  }
  if (fn)
    fn();
  else if (method)
    (owner->*method)();
  // Still the same repeating call: it keeps its callable for next time.
  Call& after = calls_[k.slot];
  if (after.live && after.seq == seq && !after.fn) after.fn = std::move(fn);
}

}  // namespace engine
