// Armour outfit pieces unlocked by coin thresholds. For now only what the profile and the scene
// buttons call: the coin total handed over, the reset, the unlock and vault flags and the debug
// page.
#pragma once

#include "core/mono_singleton.h"
#include "presentation/outfit_locations.h"

class OutfitManager : public MonoSingleton<OutfitManager> {
 public:
  // An unlock has been requested and has not finished.
  static inline bool IsDoingOutfitUnlock = false;
  // The vault screen is open; set and cleared by that screen.
  static inline bool IsOutfitMenuShowing = false;

  // The current unlock value becomes the coin total; an awarded value above it is lowered to it.
  void SetValueForThreshold(int value);
  // Awarded and current values back to 0.
  void ResetArmourSet();
  // Whether the piece at that location is still to be earned. No threshold table exists yet, and
  // a location that no threshold holds counts as locked, so every piece is.
  bool IsPartLocked(EOutfitLocations location) const;
  // Registers the "Outfit Menu" debug page.
  static void AddDebugMenu();

  float lastUnlockValue = 0.f;
  float currentUnlockValue = 0.f;
};
