/*
 * Passes a component's requests on to its world, which keeps the delayed calls, routines and held
 * clocks; the component itself holds flags and slots. Without a world, requests to start or cancel
 * something do nothing and queries answer false, while the enabled and quiet flags are still
 * stored.
 */
#include "engine/component.h"

#include <typeinfo>

#include "engine/gameobject.h"
#include "engine/type_name.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

void Component::Update() { unusedHooks_ |= 1u << kUpdateHook; }
void Component::LateUpdate() { unusedHooks_ |= 1u << kLateUpdateHook; }
void Component::OnGUI() { unusedHooks_ |= 1u << kGUIHook; }

const std::string& Component::name() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Set before the world is told, so that the world reads the new value.
  enabled_ = value;
  if (world_) world_->OnEnabledChanged(this);
}

void Component::SetUpdateQuiet(bool quiet) {
  if (updateQuiet_ == quiet) return;
  updateQuiet_ = quiet;
  if (world_) world_->UpdateQuietChanged(this);
}

bool Component::SleepWithClocks(const SleepClock* clocks, size_t count) {
  return world_ && world_->HoldClocks(this, clocks, count);
}

void Component::WakeClocks() {
  if (clocksHeld() && world_) world_->ReleaseClocks(this);
}

float Component::ClockNow(const float& time) const {
  // The address names the clock, so callers must pass the very field given in SleepClock::time; a
  // copy would not match.
  return clocksHeld() && world_ ? world_->HeldClockNow(this, &time) : time;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

std::string Component::TypeName() const { return ShortTypeName(typeid(*this)); }

void Component::Invoke(std::string_view methodName, float delay, std::function<void()> call,
                       TimeMode mode) {
  if (world_) world_->AddInvoke(this, methodName, delay, -1.f, std::move(call), mode);
}

void Component::InvokeMethod(std::string_view methodName, float delay, void (Component::*method)(),
                             TimeMode mode) {
  if (world_ && method) world_->AddInvoke(this, methodName, delay, -1.f, method, mode);
}

void Component::InvokeRepeating(std::string_view methodName, float delay, float repeatRate,
                                std::function<void()> call, TimeMode mode) {
  // Invoke passes -1 as the rate for a call that runs once, so a negative rate is raised to 0 here
  // to stay a repeating one: -0.5 becomes 0.
  if (world_)
    world_->AddInvoke(this, methodName, delay, repeatRate < 0.f ? 0.f : repeatRate, std::move(call),
                      mode);
}

void Component::CancelInvoke(std::string_view methodName) {
  if (world_) world_->CancelInvokes(this, methodName, false);
}

void Component::CancelInvoke() {
  if (world_) world_->CancelInvokes(this, {}, true);
}

bool Component::IsInvoking(std::string_view methodName) const {
  return world_ && world_->HasInvoke(this, methodName, false);
}

bool Component::IsInvoking() const { return world_ && world_->HasInvoke(this, {}, true); }

Coroutine Component::StartCoroutine(Routine routine) {
  if (!world_) return {};
  return world_->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
  // An empty handle has no state, so that is tested before the owner is read. A routine started by
  // another component is left running.
  if (world_ && routine.state() && routine.state()->owner == this) world_->StopRoutine(routine);
}

void Component::StopAllCoroutines() {
  if (world_) world_->StopRoutines(this);
}

}  // namespace engine
