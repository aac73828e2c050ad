// World: the frame (Tick) and the walks of the frame lists that call the per-frame hooks.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// The frame lists

namespace {

// Per frame hook, counts the changes of any world's run flags and of the order of its list
// for that hook: a walk that saw the same count before and after a call knows the flags ahead
// are as it read them. A flag written with the value it had changes nothing.
constexpr int kHooks = 3;
uint64_t g_runsChanges[kHooks] = {};

// `runs` runs beside the list entry for entry.
void Append(std::vector<Component*>& list, std::vector<uint8_t>& runs, Component* c, int& slot,
            uint8_t run) {
  slot = static_cast<int>(list.size());
  list.push_back(c);
  runs.push_back(run);
}

void Vacate(std::vector<Component*>& list, std::vector<uint8_t>* runs, int& holes, int& slot) {
  if (slot < 0) return;
  list[static_cast<size_t>(slot)] = nullptr;
  if (runs) (*runs)[static_cast<size_t>(slot)] = 0;
  ++holes;
  slot = -1;
}

// The first entry from `from` on (before `end`) whose flag is set, or `end`: eight flags at a
// time where they are all clear.
size_t NextRun(const std::vector<uint8_t>& runs, size_t from, size_t end) {
  const uint8_t* flags = runs.data();
  size_t i = from;
  for (; i + 8 <= end; i += 8) {
    uint64_t word;
    std::memcpy(&word, flags + i, sizeof word);
    if (word == 0) continue;
    if constexpr (std::endian::native == std::endian::little)
      return i + static_cast<size_t>(std::countr_zero(word)) / 8;
    break;  // elsewhere the bytes are looked at one by one
  }
  for (; i < end; ++i)
    if (flags[i]) return i;
  return end;
}

// A list is compacted once its holes are many and at least half of it.
bool CompactionDue(int holes, size_t size) {
  return holes >= 16 && holes * 2 >= static_cast<int>(size);
}

// Closes the holes in place once they are many and at least half the list; order is kept.
// Answers whether it did.
template <class SlotOf>
bool Compact(std::vector<Component*>& list, std::vector<uint8_t>* runs, int& holes, SlotOf slotOf) {
  if (!CompactionDue(holes, list.size())) return false;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    slotOf(c) = static_cast<int>(kept);
    if (runs) (*runs)[kept] = (*runs)[i];
    list[kept++] = c;
  }
  list.resize(kept);
  if (runs) runs->resize(kept);
  holes = 0;
  return true;
}

}  // namespace

// A listed component is enabled (it leaves the lists when disabled); the walks call it once it
// has started, and its Update only while it does not ask to be passed by.
uint8_t World::RunsIn(const Component* c, int hook) {
  return c->started_ && !(hook == Component::kUpdateHook && c->updateQuiet_) ? 1 : 0;
}

void World::RefreshRuns(Component* c) {
  static_assert(Component::kFrameHooks == kHooks);
  for (int h = 0; h < Component::kFrameHooks; ++h)
    if (const int slot = c->hookSlots_[h]; slot >= 0) {
      uint8_t& run = hookRuns_[h][static_cast<size_t>(slot)];
      if (const uint8_t now = RunsIn(c, h); run != now) {
        run = now;
        ++g_runsChanges[h];
      }
    }
}

void World::AddToFrames(Component* c) {
  if (!c->TakesPartInFrames()) return;
  if (c->frameSlot_ < 0) {
    frameList_.push_back(c);
    c->frameSlot_ = static_cast<int>(frameList_.size()) - 1;
    // The per-frame hooks in the same order, each holding only the components that use it.
    for (int h = 0; h < Component::kFrameHooks; ++h)
      if (!(c->unusedHooks_ & (1u << h)) && c->hookSlots_[h] < 0) {
        ++g_runsChanges[h];
        Append(hookLists_[h], hookRuns_[h], c, c->hookSlots_[h], RunsIn(c, h));
        // Room to gather every entry grows with the list, so that gathering never allocates.
        if (hookCalls_[h].capacity() < hookLists_[h].capacity())
          hookCalls_[h].reserve(hookLists_[h].capacity());
      }
  }
  if (!c->started_) startList_.emplace_back(c);
}

void World::RemoveFromFrames(Component* c) {
  if (c->clocksHeld()) ReleaseClocks(c);  // while its place in the walk is known
  if (c->frameSlot_ >= 0) holesMade_ = true;
  Vacate(frameList_, nullptr, frameTombstones_, c->frameSlot_);
  for (int h = 0; h < Component::kFrameHooks; ++h)
    if (c->hookSlots_[h] >= 0) {
      ++g_runsChanges[h];
      holesMade_ = true;
      Vacate(hookLists_[h], &hookRuns_[h], hookTombstones_[h], c->hookSlots_[h]);
    }
}

void World::UpdateQuietChanged(Component* c) {
  // Walked again: the clocks it left go back to it first.
  if (!c->updateQuiet_ && c->clocksHeld()) ReleaseClocks(c);
  RefreshRuns(c);
}

void World::CompactFrames() {
  // Only new holes make a list due (a longer list is less so): most frames make none.
  if (walking_ > 0 || !holesMade_) return;
  holesMade_ = false;
  Compact(frameList_, nullptr, frameTombstones_,
          [](Component* c) -> int& { return c->frameSlot_; });
  for (int h = 0; h < Component::kFrameHooks; ++h)
    if (Compact(hookLists_[h], &hookRuns_[h], hookTombstones_[h],
                [h](Component* c) -> int& { return c->hookSlots_[h]; }))
      ++g_runsChanges[h];
}

template <class F>
void World::ForFrameComponents(F&& f, bool startedOnly) {
  ++walking_;
  const size_t n = frameList_.size();  // components enabled during the walk wait for next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = frameList_[i];
    if (c && c->enableCalled_ && (c->started_ || !startedOnly)) f(c);
  }
  --walking_;
}

void World::GatherRuns(int hook) {
  const std::vector<Component*>& list = hookLists_[hook];
  const std::vector<uint8_t>& runs = hookRuns_[hook];
  std::vector<HookCall>& calls = hookCalls_[hook];
  calls.clear();
  for (size_t i = NextRun(runs, 0, runs.size()); i < runs.size();
       i = NextRun(runs, i + 1, runs.size()))
    calls.push_back({list[i], static_cast<uint32_t>(i)});
  hookCallsAt_[hook] = g_runsChanges[hook];
}

template <class F>
void World::RunFrameHook(int hook, F&& call) {
  ++walking_;
  std::vector<Component*>& list = hookLists_[hook];
  std::vector<uint8_t>& runs = hookRuns_[hook];
  uint64_t& changes = g_runsChanges[hook];
  const unsigned unused = 1u << hook;
  const size_t n = list.size();  // components enabled during the walk wait for next frame
  // The class left the hook to the default: it leaves this list for good.
  auto leave = [&](Component* c) {
    ++changes;
    holesMade_ = true;
    Vacate(list, &runs, hookTombstones_[hook], c->hookSlots_[hook]);
  };
  // Calls one entry; answers whether the hook's flags and list are still as they were.
  auto visit = [&](size_t i) {
    Component* c = list[i];
    const uint64_t seen = changes;
    if (hook == Component::kUpdateHook) updateWalkAt_ = static_cast<long>(i);
    call(c);
    if (list[i] == c && (c->unusedHooks_ & unused)) leave(c);
    return changes == seen;
  };
  // While nothing of this hook has changed since the entries to call were gathered, the walk
  // goes down those alone; after a call that changed something, the flags themselves are read
  // from there on.
  if (hookCallsAt_[hook] != changes) GatherRuns(hook);
  size_t resumeAt = n;
  {
    const uint64_t seen = changes;
    // The gathered entries stay where they are while the count holds: only a change that
    // counts gathers them again or makes room for more.
    const HookCall* e = hookCalls_[hook].data();
    const HookCall* const end = e + hookCalls_[hook].size();
    for (; e != end; ++e) {
      Component* c = e->component;
      const uint32_t i = e->slot;
      if (e + 1 != end) __builtin_prefetch(e[1].component);
      if (hook == Component::kUpdateHook) updateWalkAt_ = static_cast<long>(i);
      call(c);
      if (changes == seen) {
        // Nothing changed, so the entry is still the component's own.
        if (!(c->unusedHooks_ & unused)) continue;
        leave(c);
      } else if (list[i] == c && (c->unusedHooks_ & unused)) {
        leave(c);
      }
      resumeAt = i + 1;
      break;
    }
  }
  // Only the flags are read for the entries passed by, several at a time; each is read when
  // the walk reaches it, as a call may change those ahead.
  for (size_t i = NextRun(runs, resumeAt, n); i < n;) {
    // The next entry to call, as things stand, is asked for from memory while this one runs;
    // the walk goes there unless a flag changed meanwhile.
    const size_t next = NextRun(runs, i + 1, n);
    if (next < n) __builtin_prefetch(list[next]);
    i = visit(i) ? next : NextRun(runs, i + 1, n);
  }
  --walking_;
}

void World::RunStarts() {
  // Components enabled by these hooks start next frame; the two lists keep their storage.
  startBatch_.swap(startList_);
  ++walking_;
  for (auto& r : startBatch_) {
    Component* c = r.get();
    // Disabled again or destroyed since it was enabled: it starts when next enabled.
    if (!c || c->frameSlot_ < 0 || !c->enableCalled_ || c->started_) continue;
    c->started_ = true;
    RefreshRuns(c);
    c->Start();
  }
  --walking_;
  startBatch_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame

void World::Tick(float realDelta) {
  if (realDelta < 0.f) realDelta = 0.f;
  ++time_.frameCount;
  time_.unscaledDeltaTime = realDelta;
  time_.deltaTime = realDelta * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDelta;
  time_.realtimeSinceStartup += realDelta;

  // One asynchronous scene operation per frame, requested on an earlier frame, in order.
  if (!sceneOps_.empty() && sceneOps_.front().requestedFrame < time_.frameCount) {
    PendingSceneOp op = std::move(sceneOps_.front());
    sceneOps_.pop_front();
    if (op.load) {
      BuildScene(op.name, op.mode);
    } else if (Scene* s = GetSceneByName(op.name)) {
      DestroySceneObjects(s);
      // Objects of an asynchronously unloaded scene are gone when its completion runs.
      RunDeferredDestroys();
    }
    op.op->isDone = true;
    op.op->progress = 1.f;
    if (op.op->completed) op.op->completed(*op.op);
  }

  if (!startList_.empty()) RunStarts();
  updateWalkAt_ = -1;
  StepHeldClocks();
  RunFrameHook(Component::kUpdateHook, [](Component* c) { c->Update(); });
  updateWalkAt_ = kNotWalkingUpdate;
  RunInvokes();
  RunRoutines(false);
  RunFrameHook(Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
  RunFrameHook(Component::kGUIHook, [](Component* c) { c->OnGUI(); });
  RunRoutines(true);
  if (!delayedDestroys_.empty() || !destroyQueue_.empty()) RunDeferredDestroys();
  CompactFrames();
  Log::Flush();  // the frame's notices reach the log file in one write
}

void World::SendApplicationFocus(bool hasFocus) {
  ForFrameComponents([hasFocus](Component* c) { c->OnApplicationFocus(hasFocus); }, false);
}
void World::SendApplicationPause(bool paused) {
  ForFrameComponents([paused](Component* c) { c->OnApplicationPause(paused); }, false);
}
void World::SendApplicationQuit() {
  ForFrameComponents([](Component* c) { c->OnApplicationQuit(); }, false);
}

}  // namespace engine
