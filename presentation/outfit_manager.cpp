/*
 * Compares two coin values, the current total and the awarded one, with a list of thresholds to
 * tell which pieces are unlocked and whether a new one is due. Static initialisers install the
 * PlayerStatus hooks that bring totals in through SetValueForThreshold, which can lower the
 * awarded value but does not raise it. The queries scan the whole list as needed, so the
 * thresholds may stand in any order.
 */
#include "presentation/outfit_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/text_format.h"
#include "engine/world.h"

namespace {
// The two flags belong to one run.
const bool kResetFlags = (engine::World::AddResetHook([] {
                            OutfitManager::IsDoingOutfitUnlock = false;
                            OutfitManager::IsOutfitMenuShowing = false;
                          }),
                          true);

// The profile hands the coin total over; the service is created on demand, as its singleton is.
const bool kFollowsTheProfile =
    (PlayerStatus::SetOutfitHooks({[](int coins) {
                                     // Does nothing while no manager exists, unlike the two hooks
                                     // below, which ask for the instance outright.
                                     if (OutfitManager::Exists())
                                       OutfitManager::Instance()->SetValueForThreshold(coins);
                                   },
                                   [](int coins) {
                                     if (OutfitManager* outfits = OutfitManager::Instance())
                                       outfits->SetValueForThreshold(coins);
                                   },
                                   [] {
                                     if (OutfitManager* outfits = OutfitManager::Instance())
                                       outfits->ResetArmourSet();
                                   }}),
     true);

// A threshold as a whole number of coins; editor values beyond the integers stop at their ends.
int WholeCoins(float threshold) {
  // Converting an out-of-range float to int is undefined, so it is clamped first, in double
  // because float cannot hold the largest int exactly. 99.9 becomes 99. NaN must be kept out by
  // the caller.
  return static_cast<int>(std::clamp(static_cast<double>(threshold),
                                     static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}
}  // namespace

engine::Event<EOutfitLocations>& OutfitManager::OnLocationUnlocked() {
  static engine::Event<EOutfitLocations> event;
  static const bool reset =
      (engine::World::AddResetHook([] { event = engine::Event<EOutfitLocations>(); }), true);
  (void)reset;
  return event;
}

// The optional keeps a negative threshold from losing to the default 0: with only -5 in the list
// and 0 awarded, the result is -5.
int OutfitManager::LastThresholdReached() const {
  std::optional<int> last;
  for (const PartThreshold& t : thresholds)
    if (!std::isnan(t.threshold) && t.threshold <= lastUnlockValue)
      last = std::max(last.value_or(std::numeric_limits<int>::min()), WholeCoins(t.threshold));
  return last.value_or(0);
}

int OutfitManager::NextThreshold() const {
  int next = std::numeric_limits<int>::max();
  // A NaN threshold fails this comparison and is passed over.
  for (const PartThreshold& t : thresholds)
    if (t.threshold > lastUnlockValue) next = std::min(next, WholeCoins(t.threshold));
  return next;
}

float OutfitManager::GetProgressToNextPartFor(float unlockValue) const {
  const double last = LastThresholdReached();
  // Taken in double, since the gap between two extreme ints would overflow int. Thresholds 100.2
  // and 100.7 with 100.5 awarded both truncate to 100 and give a span of 0.
  const double span = static_cast<double>(NextThreshold()) - last;
  // Thresholds that truncate to the same number leave no way to go: the next one is reached.
  if (span <= 0.0) return 1.f;
  // With thresholds 100 and 250 and 100 awarded, a value of 175 gives 75 / 150 = 0.5. NaN counts
  // as 0, because clamping would let it through.
  const double progress = (static_cast<double>(unlockValue) - last) / span;
  return static_cast<float>(std::clamp(std::isnan(progress) ? 0.0 : progress, 0.0, 1.0));
}

void OutfitManager::SetValueForThreshold(int value) {
  currentUnlockValue = static_cast<float>(value);
  // If 300 was awarded and the total drops to 200, the awarded value becomes 200 and pieces above
  // that count as locked again.
  if (lastUnlockValue > currentUnlockValue) lastUnlockValue = currentUnlockValue;
}

void OutfitManager::ResetArmourSet() {
  lastUnlockValue = 0.f;
  currentUnlockValue = 0.f;
}

bool OutfitManager::IsPartLocked(EOutfitLocations location) const {
  const PartThreshold* first = nullptr;
  for (const PartThreshold& t : thresholds) {
    if (std::find(t.locations.begin(), t.locations.end(), location) == t.locations.end()) continue;
    // The lowest threshold holding the location decides, not the first in the list.
    if (!first || t.threshold < first->threshold) first = &t;
  }
  // A threshold equal to the awarded value is already unlocked.
  return !first || first->threshold > lastUnlockValue;
}

float OutfitManager::DecimalUnlockProgress() const {
  if (thresholds.empty()) return 0.f;
  int reached = 0;
  // Measured against the current total, not the awarded value: three of four thresholds reached
  // gives 0.75.
  for (const PartThreshold& t : thresholds) reached += t.threshold <= currentUnlockValue ? 1 : 0;
  return static_cast<float>(reached) / static_cast<float>(thresholds.size());
}

bool OutfitManager::HasNewUnlock() const {
  for (const PartThreshold& t : thresholds)
    if (t.threshold > lastUnlockValue && t.threshold <= currentUnlockValue) return true;
  return false;
}

void OutfitManager::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  auto page = std::make_shared<VTDebugMenu>("Outfit Menu");
  page->AddInfoTextFunction(
      [] {
        // Checked first so that merely showing the page does not create the manager.
        if (!Exists()) return std::string();
        OutfitManager* m = Instance();
        const std::string& r = VTDebugMenu::TEXT_RETURN;
        return "Current Unlock Value: " + engine::FormatFloat(m->currentUnlockValue) + r +
               "Last Unlock Value: " + engine::FormatFloat(m->lastUnlockValue) + r +
               "HasNewUnlock: " + engine::FormatBool(false) + r;
      },
      true);
  VTDebugMenuManager::RegisterRootDebugMenu(page);
}
