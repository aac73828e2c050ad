/*
 * Scales an object a little each frame, then destroys its own component and calls back. Grow and
 * Shrink let Prepare find or add the component and store the request, then set the first scale;
 * Update does the rest.
 */
#include "activities/grow_and_shrink.h"

#include <utility>

#include "engine/gameobject.h"
#include "engine/small_pool.h"
#include "engine/time.h"
#include "engine/world.h"

// Pairs with the operator delete below, which returns the block to the same pool; change them only
// together.
void* GrowAndShrink::operator new(std::size_t size) { return engine::SmallAllocate(size); }

void GrowAndShrink::operator delete(void* block, std::size_t size) noexcept {
  engine::SmallFree(block, size);
}

GrowAndShrink* GrowAndShrink::Prepare(engine::GameObject* target, float duration,
                                      engine::Vector3 fullSize, std::function<void()> onComplete,
                                      bool grow) {
  if (!target) return nullptr;
  GrowAndShrink* gs = target->GetComponent<GrowAndShrink>();
  // One that has finished is on its way out: start afresh beside it.
  if (!gs || gs->IsDestroying()) gs = target->AddComponent<GrowAndShrink>();
  // On a reused component this drops the earlier callback uncalled.
  gs->OnCompleteCallback = std::move(onComplete);
  gs->doGrow = grow;
  gs->duration = duration;
  gs->fullSize = fullSize;
  return gs;
}

void GrowAndShrink::Grow(engine::GameObject* target, float duration, engine::Vector3 fullSize,
                         std::function<void()> OnComplete) {
  if (!Prepare(target, duration, fullSize, std::move(OnComplete), true)) return;
  target->transform()->SetLocalScale(engine::Vector3::one() * MIN_RATIO);
}

void GrowAndShrink::Shrink(engine::GameObject* target, float duration, engine::Vector3 fullSize,
                           std::function<void()> OnComplete) {
  if (!Prepare(target, duration, fullSize, std::move(OnComplete), false)) return;
  target->transform()->SetLocalScale(fullSize);
}

void GrowAndShrink::Update() {
  if (isDone) return;
  currentProgress += engine::Time::deltaTime();
  // A duration of zero finishes in the first Update and avoids the division.
  float p = duration > 0.f ? engine::Mathf::Clamp01(currentProgress / duration) : 1.f;
  if (!doGrow) p = 1.f - p;
  // Shrinking ends at 0, which is raised to MIN_RATIO here and so meets the end test below.
  if (p < MIN_RATIO) p = MIN_RATIO;
  transform()->SetLocalScale(fullSize * p);
  if ((doGrow && p >= 1.f) || (!doGrow && p <= MIN_RATIO)) {
    // Marked and destroyed before the callback, so a new request made from it gets a fresh
    // component.
    isDone = true;
    engine::Destroy(this);
    if (OnCompleteCallback) {
      // Calling a copy keeps the function alive even if the member is replaced meanwhile.
      auto done = OnCompleteCallback;
      done();
    }
  }
}
