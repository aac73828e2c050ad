// World: the clocks sleeping components leave to it (see Component::SleepWithClocks). Each
// frame one pass over a packed table moves them all on, so that their owners, passed by in the
// Update walk, are not touched at all. An owner's clocks sit together; it knows where.
#include "engine/world.h"

namespace engine {

bool World::HoldClocks(Component* owner, const SleepClock* clocks, size_t count) {
  const int slot = owner->hookSlots_[Component::kUpdateHook];
  if (owner->world_ != this || owner->heldClocks_ >= 0 || count == 0 || count > 255 || slot < 0 ||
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
  owner->heldClocks_ = static_cast<int32_t>(heldClocks_.size());
  owner->heldClockCount_ = static_cast<uint8_t>(count);
  for (size_t i = 0; i < count; ++i) {
    const SleepClock& c = clocks[i];
    // Its step for this frame, if any, is in already: the same value before and after.
    heldClocks_.push_back({*c.time, *c.time, c.step, c.until, time_.deltaTime});
    heldHomes_.push_back(c.time);
    heldOwners_.push_back(owner);
  }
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
  if (owner->heldClocks_ < 0) return;
  const size_t first = static_cast<size_t>(owner->heldClocks_);
  for (size_t i = first; i < first + owner->heldClockCount_; ++i) {
    *heldHomes_[i] = HeldValue(i);
    // Left as a hole, closed before the next pass; a pass never meets one.
    heldOwners_[i] = nullptr;
    heldClocks_[i].deltaTime = -1.f;
  }
  heldHoles_ += owner->heldClockCount_;
  owner->heldClocks_ = -1;
  owner->heldClockCount_ = 0;
  owner->SetUpdateQuiet(false);
}

float World::HeldClockNow(const Component* owner, const float* time) const {
  if (owner->heldClocks_ >= 0) {
    const size_t first = static_cast<size_t>(owner->heldClocks_);
    for (size_t i = first; i < first + owner->heldClockCount_; ++i)
      if (heldHomes_[i] == time) return HeldValue(i);
  }
  return *time;
}

void World::CloseClockHoles() {
  size_t kept = 0;
  for (size_t i = 0; i < heldClocks_.size(); ++i) {
    Component* owner = heldOwners_[i];
    if (!owner) continue;
    if (static_cast<size_t>(owner->heldClocks_) == i)
      owner->heldClocks_ = static_cast<int32_t>(kept);
    heldClocks_[kept] = heldClocks_[i];
    heldHomes_[kept] = heldHomes_[i];
    heldOwners_[kept] = owner;
    ++kept;
  }
  heldClocks_.resize(kept);
  heldHomes_.resize(kept);
  heldOwners_.resize(kept);
  heldHoles_ = 0;
}

void World::StepHeldClocks() {
  if (heldHoles_ > 0) CloseClockHoles();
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
