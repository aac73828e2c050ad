// World: the clocks sleeping components leave to it (see Component::SleepWithClocks). Each
// frame one pass over a packed table moves them all on, so that their owners, passed by in the
// Update walk, are not touched at all.
#include <algorithm>

#include "engine/world.h"

namespace engine {

bool World::HoldClocks(Component* owner, const SleepClock* clocks, size_t count) {
  const int slot = owner->hookSlots_[Component::kUpdateHook];
  if (owner->world_ != this || owner->clocksHeld_ || count == 0 || slot < 0 ||
      !owner->enableCalled_ || !owner->started_)
    return false;
  // This frame's steps are taken before the walk: an owner whose place in it is still to come
  // would miss its own.
  if (updateWalkAt_ != kNotWalkingUpdate && slot > updateWalkAt_) return false;
  if (heldClocks_.capacity() == 0) {
    // Room for a scene's worth at the first, so that frames seldom grow the tables later.
    constexpr size_t kFirstRoom = 128;
    heldClocks_.reserve(kFirstRoom);
    heldHomes_.reserve(kFirstRoom);
    heldOwners_.reserve(kFirstRoom);
    clockWakes_.reserve(kFirstRoom);
  }
  for (size_t i = 0; i < count; ++i) {
    const SleepClock& c = clocks[i];
    // Its step for this frame, if any, is in already: the same value before and after.
    heldClocks_.push_back({*c.time, *c.time, c.step, c.until, time_.deltaTime});
    heldHomes_.push_back(c.time);
    heldOwners_.push_back(owner);
  }
  owner->clocksHeld_ = true;
  owner->SetUpdateQuiet(true);
  return true;
}

float World::HeldValue(size_t index) const {
  const HeldClock& c = heldClocks_[index];
  // Before the owner's place in the Update walk its step for this frame has not been taken.
  const int slot = heldOwners_[index]->hookSlots_[Component::kUpdateHook];
  return updateWalkAt_ != kNotWalkingUpdate && slot > updateWalkAt_ ? c.before : c.time;
}

void World::ReleaseClocks(Component* owner) {
  if (!owner->clocksHeld_) return;
  size_t kept = 0;
  for (size_t i = 0; i < heldClocks_.size(); ++i) {
    if (heldOwners_[i] == owner) {
      *heldHomes_[i] = HeldValue(i);
      continue;
    }
    heldClocks_[kept] = heldClocks_[i];
    heldHomes_[kept] = heldHomes_[i];
    heldOwners_[kept] = heldOwners_[i];
    ++kept;
  }
  heldClocks_.resize(kept);
  heldHomes_.resize(kept);
  heldOwners_.resize(kept);
  owner->clocksHeld_ = false;
  owner->SetUpdateQuiet(false);
}

float World::HeldClockNow(const Component* owner, const float* time) const {
  for (size_t i = 0; i < heldClocks_.size(); ++i)
    if (heldHomes_[i] == time && heldOwners_[i] == owner) return HeldValue(i);
  return *time;
}

void World::StepHeldClocks() {
  const float dt = time_.deltaTime;
  clockWakes_.clear();
  for (size_t i = 0; i < heldClocks_.size(); ++i) {
    HeldClock& c = heldClocks_[i];
    c.before = c.time;
    // The owner's own test and sum, in the same float operations.
    if (c.deltaTime == dt && c.time + c.step < c.until)
      c.time += c.step;
    else
      clockWakes_.push_back(heldOwners_[i]);
  }
  // Woken before the walk: each takes this frame's step itself, in its place.
  for (Component* owner : clockWakes_) ReleaseClocks(owner);
}

}  // namespace engine
