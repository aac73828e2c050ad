/*
 * Keeps one yes/no flag in the player status and builds a debug page that shows and flips it. The
 * page's text function and its button both go through the two static accessors, so they share one
 * key and one default.
 */
#include "minigames/relativity_sequence_activity.h"

#include <memory>
#include <string>

#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/text_format.h"

namespace {
constexpr const char* kSeenKey = "RelativitySequenceActivity";
}

bool RelativitySequenceActivity::HasSeenFullSequence() {
  return PlayerStatus::GetInstance().GetBooleanFlag(kSeenKey, false);
}

void RelativitySequenceActivity::SetHasSeenFullSequence(bool value) {
  PlayerStatus::GetInstance().SetBooleanFlag(kSeenKey, value);
}

void RelativitySequenceActivity::AddDebugMenu() {
  auto page = std::make_shared<VTDebugMenu>("Relativtiy");
  page->AddInfoTextFunction(
      [] {
        return std::string("Has seen full sequence: ") + engine::FormatBool(HasSeenFullSequence());
      },
      true);
  // The button belongs to the page, so a shared handle in its callback would keep the page alive
  // through itself.
  std::weak_ptr<VTDebugMenu> weak = page;
  page->AddButton(std::make_shared<VTDebugMenuButton>("Toggle\n\rHas Seen", [weak] {
    SetHasSeenFullSequence(!HasSeenFullSequence());
    if (auto p = weak.lock()) p->RefreshText();
  }));
  VTDebugMenuManager::RegisterRootDebugMenu(page);
}
