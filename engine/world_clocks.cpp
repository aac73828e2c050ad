// World: the clocks sleeping components leave to it (see Component::SleepWithClocks). Each
// frame one pass down packed columns moves them all on, so that their owners, passed by in the
// Update walk, are not touched at all. An owner's clocks sit together; it knows where.
#include "engine/world.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

bool World::HoldClocks(Component* owner, const SleepClock* clocks, size_t count) {
  const int slot = owner->hookSlots_[Component::kUpdateHook];
  if (owner->world_ != this || owner->heldClocks_ >= 0 || count == 0 || count > 255 || slot < 0 ||
      !owner->enableCalled_ || !owner->started_)
    return false;
  // This frame's steps are taken before the walk: an owner whose place in it is still to come
  // would miss its own.
  if (updateWalkAt_ != kNotWalkingUpdate && slot > updateWalkAt_) return false;
  // Steps for another frame time than those held: the owner keeps taking its own.
  if (heldClockCount() > 0 && !(time_.deltaTime == heldDelta_)) return false;
  heldDelta_ = time_.deltaTime;
  if (heldTimes_.capacity() == 0) {
    // Room for a scene's worth at the first, so that frames seldom grow the tables later.
    constexpr size_t kFirstRoom = 128;
    for (std::vector<float>* column : {&heldTimes_, &heldBefore_, &heldSteps_, &heldUntil_})
      column->reserve(kFirstRoom);
    heldHomes_.reserve(kFirstRoom);
    heldOwners_.reserve(kFirstRoom);
    clockWakes_.reserve(kFirstRoom);
  }
  owner->heldClocks_ = static_cast<int32_t>(heldTimes_.size());
  owner->heldClockCount_ = static_cast<uint8_t>(count);
  for (size_t i = 0; i < count; ++i) {
    const SleepClock& c = clocks[i];
    // Its step for this frame, if any, is in already: the same value before and after.
    heldTimes_.push_back(*c.time);
    heldBefore_.push_back(*c.time);
    heldSteps_.push_back(c.step);
    heldUntil_.push_back(c.until);
    heldHomes_.push_back(c.time);
    heldOwners_.push_back(owner);
  }
  owner->SetUpdateQuiet(true);
  return true;
}

float World::HeldValue(size_t index) const {
  // Before the owner's place in the Update walk its step for this frame has not been taken.
  const int slot = heldOwners_[index]->hookSlots_[Component::kUpdateHook];
  return updateWalkAt_ != kNotWalkingUpdate && slot > updateWalkAt_ ? heldBefore_[index]
                                                                    : heldTimes_[index];
}

void World::ReleaseClocks(Component* owner) {
  if (owner->heldClocks_ < 0) return;
  const size_t first = static_cast<size_t>(owner->heldClocks_);
  for (size_t i = first; i < first + owner->heldClockCount_; ++i) {
    *heldHomes_[i] = HeldValue(i);
    // Left as a hole, closed before the next pass; a pass never meets one.
    heldOwners_[i] = nullptr;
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
  const size_t n = heldOwners_.size();
  Component** owners = heldOwners_.data();
  // Nothing before the first hole moves.
  size_t kept = 0;
  while (kept < n && owners[kept]) ++kept;
  // The columns through plain pointers: the copies cannot move the tables themselves.
  float* times = heldTimes_.data();
  float* before = heldBefore_.data();
  float* steps = heldSteps_.data();
  float* until = heldUntil_.data();
  float** homes = heldHomes_.data();
  for (size_t i = kept; i < n; ++i) {
    Component* owner = owners[i];
    if (!owner) continue;
    if (static_cast<size_t>(owner->heldClocks_) == i)
      owner->heldClocks_ = static_cast<int32_t>(kept);
    times[kept] = times[i];
    before[kept] = before[i];
    steps[kept] = steps[i];
    until[kept] = until[i];
    homes[kept] = homes[i];
    owners[kept] = owner;
    ++kept;
  }
  for (std::vector<float>* column : {&heldTimes_, &heldBefore_, &heldSteps_, &heldUntil_})
    column->resize(kept);
  heldHomes_.resize(kept);
  heldOwners_.resize(kept);
  heldHoles_ = 0;
}

void World::StepHeldClocks() {
  if (heldHoles_ > 0) CloseClockHoles();
  const size_t n = heldTimes_.size();
  float* time = heldTimes_.data();
  float* before = heldBefore_.data();
  const float* step = heldSteps_.data();
  const float* until = heldUntil_.data();
  // Steps for another frame time: every owner takes this frame's step itself.
  const bool sameDelta = time_.deltaTime == heldDelta_;
  // The owner's own test and sum, in the same float operations (single-precision adds and
  // ordered compares, four lanes at a time where the machine has them).
  bool anyWakes = !sameDelta && n > 0;
  size_t i = 0;
  if (sameDelta) {
#if defined(__SSE2__)
    // The lanes that stepped, all of them so far: a lane that did not clears its bit for good.
    __m128 allStep = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (; i + 4 <= n; i += 4) {
      const __m128 was = _mm_loadu_ps(time + i);
      const __m128 sum = _mm_add_ps(was, _mm_loadu_ps(step + i));
      const __m128 steps = _mm_cmplt_ps(sum, _mm_loadu_ps(until + i));
      _mm_storeu_ps(before + i, was);
      _mm_storeu_ps(time + i, _mm_or_ps(_mm_and_ps(steps, sum), _mm_andnot_ps(steps, was)));
      allStep = _mm_and_ps(allStep, steps);
    }
    anyWakes |= _mm_movemask_ps(allStep) != 0xF;
#endif
    for (; i < n; ++i) {
      const float was = time[i];
      const float sum = was + step[i];
      const bool steps = sum < until[i];
      before[i] = was;
      if (steps) time[i] = sum;
      anyWakes |= !steps;
    }
  } else {
    for (; i < n; ++i) before[i] = time[i];
  }
  if (!anyWakes) return;
  // The clocks that did not step kept their time: the same test on it finds them again.
  clockWakes_.clear();
  for (size_t k = 0; k < n; ++k)
    if (!(sameDelta && before[k] + step[k] < until[k])) clockWakes_.push_back(heldOwners_[k]);
  // Woken before the walk: each takes this frame's step itself, in its place.
  for (Component* owner : clockWakes_) ReleaseClocks(owner);
}
}  // namespace engine
