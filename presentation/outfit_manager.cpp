#include "presentation/outfit_manager.h"

#include <memory>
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
}  // namespace

void OutfitManager::SetValueForThreshold(int value) {
  currentUnlockValue = static_cast<float>(value);
  if (lastUnlockValue > currentUnlockValue) lastUnlockValue = currentUnlockValue;
}

void OutfitManager::ResetArmourSet() {
  lastUnlockValue = 0.f;
  currentUnlockValue = 0.f;
}

bool OutfitManager::IsPartLocked(EOutfitLocations) const { return true; }

void OutfitManager::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  auto page = std::make_shared<VTDebugMenu>("Outfit Menu");
  page->AddInfoTextFunction(
      [] {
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
