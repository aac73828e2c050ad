// The scene's holder of the two ring effects around the guide: the reward ring of the coin feed
// and the ring of the armour unlock. A ring is shown and hidden by switching its object.
#pragma once

#include "core/mono_singleton.h"
#include "engine/animator.h"
#include "engine/object.h"

class PlexusRingRef : public MonoSingleton<PlexusRingRef> {
 public:
  void ShowAwardRing() { SetRingShown(awardFXAnimator, true); }
  void HideAwardRing() { SetRingShown(awardFXAnimator, false); }

  engine::Ref<engine::Animator> awardFXAnimator;         // scene data
  engine::Ref<engine::Animator> armourUnlockFXAnimator;  // driven by the outfits

 protected:
  // The rings belong to their scene.
  bool ShouldPersistOnLoad() const override { return false; }
  // Both rings start hidden.
  void Init() override;

 private:
  static void SetRingShown(const engine::Ref<engine::Animator>& ring, bool shown);
};
