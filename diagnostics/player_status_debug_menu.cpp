/*
 * Builds a debug page that shows the player's profile as text and changes its coins through
 * buttons. The text provider and the button actions look the profile up anew at each call, so the
 * page can be built before a profile exists. Each button wraps its change in the same helper,
 * which applies it and then rereads the page's text.
 */
#include "diagnostics/player_status_debug_menu.h"

#include <functional>
#include <memory>

#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/text_format.h"

std::string PlayerStatusDebugMenu::DebugInfoText() {
  if (!PlayerStatus::HasInstance()) return "Current player instance is null";
  const PlayerStatus& p = PlayerStatus::GetInstance();
  const std::string& r = VTDebugMenu::TEXT_RETURN;
  std::string text = "Player ID: " + p.PlayerId() + r;
  bool hasSetAge = p.HasSetAge();
  text += std::string("Has set Age: ") + engine::FormatBool(hasSetAge) + r;
  // The age line appears only once an age has been set, so the number of lines varies.
  if (hasSetAge) text += "Age: " + std::to_string(p.UserAge()) + r;
  text += "Coins: " + std::to_string(p.Coins()) + r;
  text += "NumSessions: " + std::to_string(p.NumSessions()) + r;
  text += "IntrosPlayed: " + std::to_string(p.IntrosPlayed()) + r;
  text += "TellingTimeUnlockedLevel: " + std::to_string(p.TellingTimeUnlockedLevel()) + r;
  text += "TellingTimeLastPlayedLevel" + std::to_string(p.TellingTimeLastPlayedLevel()) + r;
  return text;
}

void PlayerStatusDebugMenu::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  auto page = std::make_shared<VTDebugMenu>("Player Status");
  // False leaves out the page's built-in refresh button; the "Refresh" button below does that work
  // with an empty change.
  page->AddInfoTextFunction(&PlayerStatusDebugMenu::DebugInfoText, false);
  // The page owns its buttons and they own their actions, so a shared pointer in an action would
  // form a cycle and keep the page alive for good.
  std::weak_ptr<VTDebugMenu> weak = page;
  // Each action works on the profile that exists; before one exists there is nothing to change.
  auto act = [weak](std::function<void(PlayerStatus&)> change) {
    return [weak, change] {
      if (PlayerStatus::HasInstance()) change(PlayerStatus::GetInstance());
      // The text is reread even without a profile, so it then shows the provider's null message.
      if (auto p = weak.lock()) p->RefreshText();
    };
  };
  page->AddButton(std::make_shared<VTDebugMenuButton>("Refresh", act([](PlayerStatus&) {})));
  // The amount is worked out when the button is pressed: with 230 coins it passes -230.
  page->AddButton(std::make_shared<VTDebugMenuButton>(
      "Reset Coins", act([](PlayerStatus& p) { p.AddCoins(-p.Coins(), 1); })));
  page->AddButton(std::make_shared<VTDebugMenuButton>(
      "Remove\n\r100 Coins", act([](PlayerStatus& p) { p.AddCoins(-100, 1); })));
  page->AddButton(std::make_shared<VTDebugMenuButton>(
      "Add\n\r100 Coins", act([](PlayerStatus& p) { p.AddCoins(100, 1); })));
  page->AddButton(std::make_shared<VTDebugMenuButton>(
      "Remove\n\r500 Coins", act([](PlayerStatus& p) { p.AddCoins(-500, 1); })));
  page->AddButton(std::make_shared<VTDebugMenuButton>(
      "Add\n\r500 Coins", act([](PlayerStatus& p) { p.AddCoins(500, 1); })));
  VTDebugMenuManager::RegisterRootDebugMenu(page);
}
