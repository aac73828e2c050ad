// Armour outfit pieces unlocked by coin thresholds. For now only what the profile, the scene
// buttons, the coin counter, the study and the main HUD call: the coin total handed over, the
// reset, the unlock and vault flags, the debug page, the progress towards the next piece, the
// unlock report and the HUD's progress and new-unlock queries; there are no containers to show or
// hide yet.
#pragma once

#include <vector>

#include "core/mono_singleton.h"
#include "engine/event.h"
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
  // Whether the piece at that location is still to be earned: the first threshold holding it lies
  // above the awarded value. A location that no threshold holds counts as locked.
  bool IsPartLocked(EOutfitLocations location) const;
  // The share of the thresholds at or below the current value, 0 to 1 (0 without thresholds).
  float DecimalUnlockProgress() const;
  // Some threshold lies above the awarded value and at or below the current one.
  bool HasNewUnlock() const;
  void ChangeVisibilityOnOutfitContainer(bool newVisibility, bool doInstant) {
    (void)newVisibility;
    (void)doInstant;
  }
  // Registers the "Outfit Menu" debug page.
  static void AddDebugMenu();

  // A coin threshold and the pieces it unlocks; the first location is the one reported.
  struct PartThreshold {
    float threshold = 0.f;
    std::vector<EOutfitLocations> locations;
  };

  // Raised with the first location of each threshold an award crosses. Listeners bound to a
  // scene object leave with it; every new world starts with none.
  static engine::Event<EOutfitLocations>& OnLocationUnlocked();

  // The highest threshold (truncated) at or below the awarded value; 0 when none.
  int LastThresholdReached() const;
  // The lowest threshold (truncated) above the awarded value; the largest integer when none.
  int NextThreshold() const;
  // How far `unlockValue` has come from the last reached threshold to the next one, 0 to 1.
  float GetProgressToNextPartFor(float unlockValue) const;

  std::vector<PartThreshold> thresholds;  // editor data

  float lastUnlockValue = 0.f;
  float currentUnlockValue = 0.f;
};
