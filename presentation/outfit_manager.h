// Armour outfit pieces unlocked by coin thresholds. For now only what the profile, the scene
// buttons, the study and the main HUD call: the coin total handed over, the reset, the unlock and
// vault flags, the debug page, and (with no thresholds yet) no progress, no new unlock and no
// containers to show or hide.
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
  // Share of the thresholds reached, 0 to 1.
  float DecimalUnlockProgress() const { return 0.f; }
  // Some threshold lies above the awarded value and at or below the current one.
  bool HasNewUnlock() const { return false; }
  void ChangeVisibilityOnOutfitContainer(bool newVisibility, bool doInstant) {
    (void)newVisibility;
    (void)doInstant;
  }
  // Whether the piece at that location is still to be earned. No threshold table exists yet, and
  // a location that no threshold holds counts as locked, so every piece is.
  bool IsPartLocked(EOutfitLocations location) const;
  // Registers the "Outfit Menu" debug page.
  static void AddDebugMenu();

  float lastUnlockValue = 0.f;
  float currentUnlockValue = 0.f;
};
