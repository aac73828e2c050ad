// World: the scheduler of delayed calls (Component::Invoke) and routines (StartCoroutine).
#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "engine/small_pool.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Delayed calls

void World::AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                      std::function<void()> fn, TimeMode mode) {
  if (!owner || owner->IsDestroying()) return;
  double now = mode == TimeMode::Scaled ? time_.time : time_.unscaledTime;
  delayedCalls_.Add(owner, name, now + std::max(0.f, delay), repeat, mode, std::move(fn));
}

void World::AddInvoke(Component* owner, std::string_view name, float delay, float repeat,
                      void (Component::*method)(), TimeMode mode) {
  if (!owner || owner->IsDestroying()) return;
  double now = mode == TimeMode::Scaled ? time_.time : time_.unscaledTime;
  delayedCalls_.Add(owner, name, now + std::max(0.f, delay), repeat, mode, method);
}

void World::CancelInvokes(const Component* owner, std::string_view name, bool allNames) {
  delayedCalls_.Cancel(owner, name, allNames);
}

bool World::HasInvoke(const Component* owner, std::string_view name, bool anyName) const {
  return delayedCalls_.Has(owner, name, anyName);
}

void World::RunInvokes() { delayedCalls_.Run(time_.time, time_.unscaledTime); }

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine World::StartRoutine(Component* owner, Routine r) {
  if (!owner || !r.valid()) return {};
  if (!owner->gameObject_->activeInHierarchy() || owner->IsDestroying()) {
    Log::Error("Coroutine couldn't be started because the game object '" +
               owner->gameObject_->name() + "' is inactive!");
    return {};
  }
  auto s = std::allocate_shared<RoutineState>(SmallAllocator<RoutineState>());
  s->id = ++routineSeq_;
  s->owner = owner;
  s->stack.push_back(r.Release());
  routines_.push_back(s);
  ++owner->runningRoutines_;
  ResumeRoutine(*s);
  return Coroutine(s);
}

void World::ResumeRoutine(RoutineState& state) {
  RoutineState* s = &state;
  if (s->done || s->running) return;
  if (s->atEndOfFrame) {
    s->atEndOfFrame = false;
    --endOfFrameWaits_;
  }
  s->running = true;
  while (!s->stack.empty()) {
    Routine::Handle h = s->stack.back();
    h.promise().wait.Clear();
    h.resume();
    if (s->stopRequested) break;
    if (h.done()) {
      h.destroy();
      s->stack.pop_back();
      continue;  // the parent resumes at once
    }
    if (h.promise().child) {
      s->stack.push_back(std::exchange(h.promise().child, {}));
      continue;  // a nested routine runs at once up to its first wait
    }
    break;  // waiting
  }
  s->running = false;
  if (s->stopRequested || s->stack.empty()) {
    FinishRoutine(*s);
  } else if (s->stack.back().promise().wait.kind == WaitKind::EndOfFrame) {
    s->atEndOfFrame = true;
    ++endOfFrameWaits_;
  }
}

void World::FinishRoutine(RoutineState& s) {
  if (s.atEndOfFrame) {
    s.atEndOfFrame = false;
    --endOfFrameWaits_;
  }
  ++routinesFinished_;
  s.DestroyFrames();
  s.done = true;
  --s.owner->runningRoutines_;  // the owner outlives its routines
}

void World::StopRoutine(const Coroutine& c) {
  auto& s = c.state();
  if (!s || s->done) return;
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  FinishRoutine(*s);
}

void World::StopRoutines(const Component* owner) {
  // Called for every component that is disabled or destroyed: most have no routine at all.
  if (!owner || owner->runningRoutines_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i) {
    RoutineState& s = *routines_[i];
    if (s.done || s.owner != owner) continue;
    if (s.running)
      s.stopRequested = true;
    else
      FinishRoutine(s);  // may run destructors in the routine's frames: index, not iterator
  }
}

int World::runningRoutineCount() const {
  int n = 0;
  for (auto& s : routines_)
    if (!s->done) ++n;
  return n;
}

void World::RunRoutines(bool endOfFrame) {
  // Routines started during the pass wait for the next one. The list only grows meanwhile and
  // each state stays where it is when the list moves. At the end of the frame only those
  // waiting for it may resume.
  const size_t n = endOfFrame && endOfFrameWaits_ == 0 ? 0 : routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineState* s = routines_[i].get();
    if (s->done || s->running || s->stack.empty()) continue;
    Routine::Wait& w = s->stack.back().promise().wait;
    bool later = time_.frameCount > w.frame;
    bool ready = false;
    switch (w.kind) {
      case WaitKind::EndOfFrame:
        ready = endOfFrame;
        break;
      case WaitKind::NextFrame:
        ready = !endOfFrame && later;
        break;
      case WaitKind::ScaledSeconds:
        ready = !endOfFrame && later && time_.time >= w.until;
        break;
      case WaitKind::RealSeconds:
        ready = !endOfFrame && later && time_.unscaledTime >= w.until;
        break;
      case WaitKind::Condition:
        ready = !endOfFrame && later && w.condition();
        break;
      case WaitKind::None:
        ready = !endOfFrame;
        break;
    }
    if (ready) ResumeRoutine(*s);
  }
  if (routinesFinished_ == 0) return;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const std::shared_ptr<RoutineState>& s) { return s->done; }),
                  routines_.end());
  routinesFinished_ = 0;
}

}  // namespace engine
