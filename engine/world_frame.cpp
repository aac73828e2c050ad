// World: the frame (Tick) and the walks of the frame lists that call the per-frame hooks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// The frame lists

namespace {

void Vacate(std::vector<Component*>& list, int& holes, int& slot) {
  if (slot < 0) return;
  list[static_cast<size_t>(slot)] = nullptr;
  ++holes;
  slot = -1;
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

World::HookCall* World::FirstCallFrom(int hook, uint32_t slot) {
  std::vector<HookCall>& calls = hookCalls_[hook];
  return std::lower_bound(calls.data(), calls.data() + calls.size(), slot,
                          [](const HookCall& e, uint32_t s) { return e.slot < s; });
}

void World::SetRun(int hook, size_t slot, uint8_t run) {
  uint8_t& flag = hookRuns_[hook][slot];
  if (flag == run) return;
  flag = run;
  std::vector<HookCall>& calls = hookCalls_[hook];
  const auto at = calls.begin() + (FirstCallFrom(hook, static_cast<uint32_t>(slot)) - calls.data());
  if (run)
    calls.insert(at, {hookLists_[hook][slot], static_cast<uint32_t>(slot)});
  else
    calls.erase(at);
  ++hookCallEdits_[hook];
}

void World::LeaveHook(int hook, Component* c) {
  int& slot = c->hookSlots_[hook];
  if (slot < 0) return;
  SetRun(hook, static_cast<size_t>(slot), 0);
  Vacate(hookLists_[hook], hookTombstones_[hook], slot);
  holesMade_ = true;
}

void World::RefreshRuns(Component* c) {
  for (int h = 0; h < Component::kFrameHooks; ++h)
    if (const int slot = c->hookSlots_[h]; slot >= 0)
      SetRun(h, static_cast<size_t>(slot), RunsIn(c, h));
}

void World::AddToFrames(Component* c) {
  // Called exactly where the enable hook is about to run, as RemoveFromFrames is where the
  // disable hook is.
  if (c->listedKinds_) NoteListedEnable(c, true);
  if (!c->TakesPartInFrames()) return;
  if (c->frameSlot_ < 0) {
    frameList_.push_back(c);
    c->frameSlot_ = static_cast<int>(frameList_.size()) - 1;
    // The per-frame hooks in the same order, each holding only the components that use it.
    for (int h = 0; h < Component::kFrameHooks; ++h)
      if (!(c->unusedHooks_ & (1u << h)) && c->hookSlots_[h] < 0) {
        std::vector<Component*>& list = hookLists_[h];
        c->hookSlots_[h] = static_cast<int>(list.size());
        list.push_back(c);
        hookRuns_[h].push_back(0);
        // Room to gather every entry grows with the list, so that the calls never allocate;
        // when they move, a walk going down them must find its place again.
        if (hookCalls_[h].capacity() < list.capacity()) {
          hookCalls_[h].reserve(list.capacity());
          ++hookCallEdits_[h];
        }
        SetRun(h, list.size() - 1, RunsIn(c, h));
      }
  }
  if (!c->started_) startList_.emplace_back(c);
}

void World::RemoveFromFrames(Component* c) {
  if (c->listedKinds_) NoteListedEnable(c, false);
  if (c->clocksHeld()) ReleaseClocks(c);  // while its place in the walk is known
  if (c->frameSlot_ >= 0) holesMade_ = true;
  Vacate(frameList_, frameTombstones_, c->frameSlot_);
  for (int h = 0; h < Component::kFrameHooks; ++h) LeaveHook(h, c);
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
                [h](Component* c) -> int& { return c->hookSlots_[h]; })) {
      // The calls keep their order; only their places in the list moved.
      for (HookCall& e : hookCalls_[h]) e.slot = static_cast<uint32_t>(e.component->hookSlots_[h]);
      ++hookCallEdits_[h];
    }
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

template <class F>
void World::RunFrameHook(int hook, F&& call) {
  ++walking_;
  const uint64_t& edits = hookCallEdits_[hook];
  const unsigned unused = 1u << hook;
  // Components enabled during the walk wait for next frame: their places are from here on.
  const uint32_t end = static_cast<uint32_t>(hookLists_[hook].size());
  const HookCall* e = hookCalls_[hook].data();
  const HookCall* last = e + hookCalls_[hook].size();
  uint64_t seen = edits;
  while (e != last) {
    Component* c = e->component;
    const uint32_t slot = e->slot;
    if (e + 1 != last) __builtin_prefetch(e[1].component);
    if (hook == Component::kUpdateHook) updateWalkAt_ = static_cast<long>(slot);
    call(c);
    // Nothing edited the calls: the entry is still the component's own, and the next is next.
    if (edits == seen && !(c->unusedHooks_ & unused)) {
      ++e;
      continue;
    }
    // The class left the hook to the default: it leaves this list for good.
    if (hookLists_[hook][slot] == c && (c->unusedHooks_ & unused)) LeaveHook(hook, c);
    // The calls were edited (a flag, an entry ahead or this one): the walk goes on from the
    // first entry after this one as they stand now.
    e = FirstCallFrom(hook, slot + 1);
    last = FirstCallFrom(hook, end);
    seen = edits;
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
  // A pass finds nothing to resume while every routine waits for the end of the frame, and
  // nothing to sweep while none has finished.
  if (routinesFinished_ > 0 || routines_.size() != static_cast<size_t>(endOfFrameWaits_))
    RunRoutines(false);
  RunFrameHook(Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
  RunFrameHook(Component::kGUIHook, [](Component* c) { c->OnGUI(); });
  if (endOfFrameWaits_ > 0 || routinesFinished_ > 0) RunRoutines(true);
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
