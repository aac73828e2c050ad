/*
 * Shows or hides a ring by switching the active state of its animator's object; an unset reference
 * is skipped.
 */
#include "presentation/plexus_ring_ref.h"

#include "engine/gameobject.h"

void PlexusRingRef::Init() {
  MonoSingleton::Init();
  SetRingShown(awardFXAnimator, false);
  SetRingShown(armourUnlockFXAnimator, false);
}

void PlexusRingRef::SetRingShown(const engine::Ref<engine::Animator>& ring, bool shown) {
  if (engine::Animator* animator = ring.get()) animator->gameObject()->SetActive(shown);
}
