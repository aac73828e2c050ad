// World: the frame (Tick) and the walks of the frame lists that call the per-frame hooks.
#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// The frame lists

namespace {

// `flags`, when given, runs beside the list entry for entry.
void Append(std::vector<Component*>& list, Component* c, int& slot,
            std::vector<uint8_t>* flags = nullptr, uint8_t flag = 0) {
  slot = static_cast<int>(list.size());
  list.push_back(c);
  if (flags) flags->push_back(flag);
}

void Vacate(std::vector<Component*>& list, int& holes, int& slot,
            std::vector<uint8_t>* flags = nullptr) {
  if (slot < 0) return;
  list[static_cast<size_t>(slot)] = nullptr;
  if (flags) (*flags)[static_cast<size_t>(slot)] = 0;
  ++holes;
  slot = -1;
}

// Closes the holes in place once they are many and at least half the list; order is kept.
template <class SlotOf>
void Compact(std::vector<Component*>& list, int& holes, SlotOf slotOf,
             std::vector<uint8_t>* flags = nullptr) {
  if (holes < 16 || holes * 2 < static_cast<int>(list.size())) return;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c) continue;
    slotOf(c) = static_cast<int>(kept);
    if (flags) (*flags)[kept] = (*flags)[i];
    list[kept++] = c;
  }
  list.resize(kept);
  if (flags) flags->resize(kept);
  holes = 0;
}

}  // namespace

std::vector<uint8_t>* World::HookFlags(int hook) {
  return hook == Component::kUpdateHook ? &updateQuiet_ : nullptr;
}

void World::AddToFrames(Component* c) {
  if (!c->TakesPartInFrames()) return;
  if (c->frameSlot_ < 0) {
    Append(frameList_, c, c->frameSlot_);
    // The per-frame hooks in the same order, each holding only the components that use it.
    for (int h = 0; h < Component::kFrameHooks; ++h)
      if (!(c->unusedHooks_ & (1u << h)) && c->hookSlots_[h] < 0)
        Append(hookLists_[h], c, c->hookSlots_[h], HookFlags(h), c->updateQuiet_ ? 1 : 0);
  }
  if (!c->started_) startList_.emplace_back(c);
}

void World::RemoveFromFrames(Component* c) {
  Vacate(frameList_, frameTombstones_, c->frameSlot_);
  for (int h = 0; h < Component::kFrameHooks; ++h)
    Vacate(hookLists_[h], hookTombstones_[h], c->hookSlots_[h], HookFlags(h));
}

void World::UpdateQuietChanged(Component* c) {
  const int slot = c->hookSlots_[Component::kUpdateHook];
  if (slot >= 0) updateQuiet_[static_cast<size_t>(slot)] = c->updateQuiet_ ? 1 : 0;
}

void World::CompactFrames() {
  if (walking_ > 0) return;
  Compact(frameList_, frameTombstones_, [](Component* c) -> int& { return c->frameSlot_; });
  for (int h = 0; h < Component::kFrameHooks; ++h)
    Compact(
        hookLists_[h], hookTombstones_[h], [h](Component* c) -> int& { return c->hookSlots_[h]; },
        HookFlags(h));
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
  std::vector<Component*>& list = hookLists_[hook];
  const std::vector<uint8_t>* quiet = HookFlags(hook);
  const size_t n = list.size();  // components enabled during the walk wait for next frame
  for (size_t i = 0; i < n; ++i) {
    if (quiet && (*quiet)[i]) continue;
    Component* c = list[i];
    if (!c || !c->enableCalled_ || !c->started_) continue;
    call(c);
    // The class left the hook to the default: it leaves this list for good.
    if (list[i] == c && (c->unusedHooks_ & (1u << hook)))
      Vacate(list, hookTombstones_[hook], c->hookSlots_[hook], HookFlags(hook));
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

  RunStarts();
  RunFrameHook(Component::kUpdateHook, [](Component* c) { c->Update(); });
  RunInvokes();
  RunRoutines(false);
  RunFrameHook(Component::kLateUpdateHook, [](Component* c) { c->LateUpdate(); });
  RunFrameHook(Component::kGUIHook, [](Component* c) { c->OnGUI(); });
  RunRoutines(true);
  RunDeferredDestroys();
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
