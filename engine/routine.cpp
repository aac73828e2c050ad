/*
 * Turns what a routine awaits into a record its runner can check. Each await_transform fills the
 * promise's wait, or its child for a nested routine, and suspends; nothing here resumes a routine.
 * Clocks and frame count come from the current world and read 0 without one.
 */
#include "engine/routine.h"

#include <exception>
#include <string>

#include "engine/log.h"
#include "engine/small_pool.h"
#include "engine/world.h"

namespace engine {

namespace {
// Set in place: a routine waits once a frame or so, and most waits have no condition to let go.
void SetWait(Routine::Wait& w, WaitKind kind, double until = 0.0) {
  w.kind = kind;
  w.until = until;
  const World* world = World::Current();
  w.frame = world ? world->time().frameCount : 0;
  if (w.condition) w.condition = nullptr;
}
double ScaledNow() { return World::Current() ? World::Current()->time().time : 0.0; }
double UnscaledNow() { return World::Current() ? World::Current()->time().unscaledTime : 0.0; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return SmallAllocate(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  SmallFree(frame, size);
}

// The exception goes no further than the log: the routine moves on to its final suspend and ends
// there.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception");
  }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  // Stores a moment, not a duration: 0.5 seconds awaited at time 10 gives 10.5.
  SetWait(wait, WaitKind::ScaledSeconds, ScaledNow() + w.seconds);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  SetWait(wait, WaitKind::RealSeconds, UnscaledNow() + w.seconds);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  SetWait(wait, WaitKind::NextFrame);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  SetWait(wait, WaitKind::EndOfFrame);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  // SetWait drops any old condition, so it has to run before the new one is stored.
  SetWait(wait, WaitKind::Condition);
  wait.condition = std::move(w.condition);
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  SetWait(wait, WaitKind::Condition);
  wait.condition = [c = std::move(w.condition)] { return !c(); };
  return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
  // Takes the frame from `nested`, whose destructor would otherwise destroy it.
  child = nested.Release();
  wait.Clear();
  return {};
}

void RoutineState::DestroyFrames() {
  while (!stack.empty()) {
    // Innermost first, since a nested routine may refer to locals of the one waiting for it.
    stack.back().destroy();
    stack.pop_back();
  }
}

RoutineState::~RoutineState() { DestroyFrames(); }

}  // namespace engine
