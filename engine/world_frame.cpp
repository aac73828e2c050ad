// World: the frame (Tick) and the walks of the frame list that call the per-frame hooks.
#include <algorithm>
#include <vector>

#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// The frame lists

void World::AddToFrames(Component* c) {
  if (!c->TakesPartInFrames()) return;
  if (c->frameSlot_ < 0) {
    c->frameSlot_ = static_cast<int>(frameList_.size());
    frameList_.push_back(c);
  }
  if (!c->started_) startList_.emplace_back(c);
}

void World::RemoveFromFrames(Component* c) {
  if (c->frameSlot_ >= 0) {
    frameList_[static_cast<size_t>(c->frameSlot_)] = nullptr;
    ++frameTombstones_;
    c->frameSlot_ = -1;
  }
}

void World::CompactFrames() {
  if (walking_ > 0 || frameTombstones_ < 16 ||
      frameTombstones_ * 2 < static_cast<int>(frameList_.size()))
    return;
  std::vector<Component*> next;
  next.reserve(frameList_.size() - static_cast<size_t>(frameTombstones_));
  for (Component* c : frameList_) {
    if (!c) continue;
    c->frameSlot_ = static_cast<int>(next.size());
    next.push_back(c);
  }
  frameList_.swap(next);
  frameTombstones_ = 0;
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
  ForFrameComponents([](Component* c) { c->Update(); });
  RunInvokes();
  RunRoutines(false);
  ForFrameComponents([](Component* c) { c->LateUpdate(); });
  ForFrameComponents([](Component* c) { c->OnGUI(); });
  RunRoutines(true);
  RunDeferredDestroys();
  CompactFrames();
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
