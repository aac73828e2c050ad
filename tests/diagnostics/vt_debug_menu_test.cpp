/*
 * Exercises debug pages, their buttons and the manager that hosts them. A page keeps an ordered
 * list of buttons beginning with "...", and a press runs the button's action, which may renew the
 * page's text, the button's label or the page on show. Navigation goes through the manager's
 * history and does nothing until a manager exists. Each test creates a World before its first
 * page, and registered root pages last no longer than that World.
 */
#include "diagnostics/vt_debug_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/engine.h"

namespace {

// Keeps the page's own button order, so the tests can check positions as well as names.
std::vector<std::string> Labels(const VTDebugMenu& page) {
  std::vector<std::string> out;
  for (auto& b : page.navButtons()) out.push_back(b->navBtnText());
  return out;
}

}  // namespace

TEST(VTDebugMenu, PagesStartWithTheBackButtonAndAddButtonsOnce) {
  engine::World world;
  auto page = std::make_shared<VTDebugMenu>("Page");
  EXPECT_EQ(Labels(*page), (std::vector<std::string>{"..."}));
  auto button = std::make_shared<VTDebugMenuButton>("A", [] {});
  page->AddButton(button);
  // Buttons are told apart by object, not by label: adding the same one again is ignored, while a
  // different button also called "A" gets its own place.
  page->AddButton(button);
  page->AddButton(std::make_shared<VTDebugMenuButton>("A", [] {}));  // another object
  EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "A", "A"}));
  page->RemoveButton(button);
  // The button is already off the page, so this changes nothing; in particular it does not take
  // the other "A".
  page->RemoveButton(button);
  EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "A"}));
}

TEST(VTDebugMenu, InfoTextIsReadWhenShownOrRefreshed) {
  engine::World world;
  auto page = std::make_shared<VTDebugMenu>("Page");
  page->OnShow();
  EXPECT_FALSE(page->hasPopulatedText());  // no provider: nothing read
  int value = 1;
  page->AddButton(std::make_shared<VTDebugMenuButton>("Before", [] {}));
  // Passing true also appends a "Refresh Info" button, which lands at index 2 behind "Before". The
  // provider captures value by reference, so a later read sees 2, but nothing is read until the
  // page is shown or refreshed.
  page->AddInfoTextFunction([&] { return "v" + std::to_string(value); }, true);
  EXPECT_EQ(Labels(*page), (std::vector<std::string>{"...", "Before", "Refresh Info"}));
  EXPECT_EQ(page->textAreaText(), "");
  page->OnShow();
  EXPECT_EQ(page->textAreaText(), "v1");
  value = 2;
  page->navButtons()[2]->Press();
  EXPECT_EQ(page->textAreaText(), "v2");
  // A later provider replaces the earlier one.
  page->AddInfoTextFunction([] { return std::string("other"); }, false);
  page->RefreshText();
  EXPECT_EQ(page->textAreaText(), "other");

  // A refresh button kept after its page has gone does nothing.
  std::shared_ptr<VTDebugMenuButton> kept = page->navButtons()[2];
  page.reset();
  kept->Press();
}

TEST(VTDebugMenu, ARefreshButtonOutlivingAPageOwnedWithoutASharedPointerDoesNothing) {
  engine::World world;
  int reads = 0;
  // A page derived from the menu, owned by its feature directly rather than shared.
  struct FeaturePage : VTDebugMenu {
    FeaturePage() : VTDebugMenu("Feature") {}
  };
  // A unique_ptr has no shared count for the button to watch, so the button must learn in some
  // other way that its page has gone.
  auto page = std::make_unique<FeaturePage>();
  page->AddInfoTextFunction(
      [&] {
        ++reads;
        return std::string("info");
      },
      true);
  std::shared_ptr<VTDebugMenuButton> kept = page->navButtons().back();
  ASSERT_EQ(kept->navBtnText(), "Refresh Info");
  // The page was never shown, yet a refresh still reads the provider.
  kept->Press();
  EXPECT_EQ(page->textAreaText(), "info");
  EXPECT_EQ(reads, 1);
  page.reset();
  kept->Press();  // the sanitizer build reports any touch of the page that has gone
  // The count staying at 1 shows that the provider was not called either.
  EXPECT_EQ(reads, 1);
}

TEST(VTDebugMenu, ComputedLabelsAreReadOnShowAndAfterAPress) {
  engine::World world;
  auto page = std::make_shared<VTDebugMenu>("Page");
  int n = 0;
  auto counter =
      std::make_shared<VTDebugMenuButton>([&] { return "n=" + std::to_string(n); }, [&] { ++n; });
  page->AddButton(counter);
  EXPECT_EQ(counter->navBtnText(), "");
  page->OnShow();
  EXPECT_EQ(counter->navBtnText(), "n=0");
  // The action runs before the label is read again: n goes from 0 to 1, then the label becomes
  // "n=1". The other order would leave "n=0".
  counter->Press();
  EXPECT_EQ(counter->navBtnText(), "n=1");
  // A button added to a visible page reads its label at once.
  auto late = std::make_shared<VTDebugMenuButton>([] { return std::string("late"); }, nullptr);
  page->AddButton(late);
  EXPECT_EQ(late->navBtnText(), "late");
  late->Press();  // neither action nor page: only the label is read again
}

TEST(VTDebugMenu, NavigationNeedsAHost) {
  engine::World world;
  auto main = std::make_shared<VTDebugMenu>("Main");
  auto sub = std::make_shared<VTDebugMenu>("Sub");
  // A button made from a page takes that page's name as its label and opens the page when pressed.
  auto open = std::make_shared<VTDebugMenuButton>(sub);
  EXPECT_EQ(open->navBtnText(), "Sub");
  main->AddButton(open);

  open->Press();  // no host: nothing happens
  main->navButtons()[0]->Press();
  // Exists only asks, whereas Instance below creates the host. The two presses above must not have
  // created one.
  EXPECT_FALSE(VTDebugMenuManager::Exists());
  EXPECT_FALSE(sub->isVisible());

  VTDebugMenuManager* host = VTDebugMenuManager::Instance();
  host->NavigateTo(main);
  open->Press();
  ASSERT_EQ(host->navigationHistory().size(), 2u);
  // Opening a page puts it on top of the history without hiding the one beneath.
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(sub->isVisible());
  sub->navButtons()[0]->Press();  // "..." goes back
  EXPECT_FALSE(sub->isVisible());
  ASSERT_EQ(host->navigationHistory().size(), 1u);
  main->navButtons()[0]->Press();
  EXPECT_TRUE(host->navigationHistory().empty());
  host->NavigateToPrevious();  // empty history: nothing
}

TEST(VTDebugMenu, RootPagesAreRegisteredOncePerRun) {
  {
    engine::World world;
    auto a = std::make_shared<VTDebugMenu>("A");
    VTDebugMenuManager::RegisterRootDebugMenu(a);
    VTDebugMenuManager::RegisterRootDebugMenu(a);
    // An equal name does not make it the same page, so this one is registered as well and the
    // count is 2.
    VTDebugMenuManager::RegisterRootDebugMenu(std::make_shared<VTDebugMenu>("A"));
    EXPECT_EQ(VTDebugMenuManager::initialMenus().size(), 2u);
  }
  // The first World has ended with its block, and the list of root pages must have been emptied
  // with it.
  engine::World world;
  EXPECT_TRUE(VTDebugMenuManager::initialMenus().empty());
}
