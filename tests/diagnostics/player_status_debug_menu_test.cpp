/*
 * Takes the player status page from registration to button presses, first without a profile and
 * then with one. The order matters: everything before GetInstance relies on no PlayerStatus
 * existing, and that call creates it. Buttons are pressed by their index in navButtons, so the
 * label check also fixes the positions used afterwards.
 */
#include "diagnostics/player_status_debug_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "tests/core/player_status_test_support.h"

TEST_F(PlayerStatusTest, DebugPageShowsTheProfileAndChangesCoins) {
  const std::string r = "\n\r";
  EXPECT_EQ(PlayerStatusDebugMenu::DebugInfoText(), "Current player instance is null");
  PlayerStatusDebugMenu::AddDebugMenu();
  ASSERT_EQ(VTDebugMenuManager::initialMenus().size(), 1u);
  auto page = VTDebugMenuManager::initialMenus()[0];
  EXPECT_EQ(page->MenuName, "Player Status");
  page->OnShow();
  EXPECT_EQ(page->textAreaText(), "Current player instance is null");
  // Showing the page must not create a profile as a side effect.
  EXPECT_FALSE(PlayerStatus::HasInstance());

  std::vector<std::string> labels;
  for (auto& b : page->navButtons()) labels.push_back(b->navBtnText());
  // Index 0 is the back button, 2 resets the coins, 3 and 4 remove and add 100, and 5 and 6 do the
  // same with 500.
  EXPECT_EQ(labels, (std::vector<std::string>{"...", "Refresh", "Reset Coins",
                                              "Remove\n\r100 Coins", "Add\n\r100 Coins",
                                              "Remove\n\r500 Coins", "Add\n\r500 Coins"}));
  page->navButtons()[4]->Press();  // no profile yet: nothing to change
  EXPECT_FALSE(PlayerStatus::HasInstance());

  PlayerStatus& p = PlayerStatus::GetInstance();
  page->navButtons()[6]->Press();  // add 500
  page->navButtons()[3]->Press();  // remove 100
  // A new profile starts with 0 coins: 0 + 500 - 100 = 400.
  EXPECT_EQ(p.Coins(), 400);
  const std::string expected = "Player ID: " + p.PlayerId() + r + "Has set Age: False" + r +
                               "Coins: 400" + r + "NumSessions: 1" + r + "IntrosPlayed: 0" + r +
                               "TellingTimeUnlockedLevel: 1" + r + "TellingTimeLastPlayedLevel1" +
                               r;
  // Refresh was not pressed, so the coin buttons must renew the text themselves.
  EXPECT_EQ(page->textAreaText(), expected);
  p.SetUserAge(8);
  page->navButtons()[2]->Press();  // reset coins
  EXPECT_EQ(p.Coins(), 0);
  // The age was set without touching the page; it shows up because the reset press reads the whole
  // text again.
  EXPECT_NE(page->textAreaText().find("Has set Age: True" + r + "Age: 8" + r + "Coins: 0" + r),
            std::string::npos);
}
