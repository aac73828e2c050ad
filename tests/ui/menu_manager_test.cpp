/*
 * Checks the menu registry and the base class of menus on a 0.25 s clock: registering, lookup by
 * name or type, starting menus, handing over between registries, and the moves of a menu's
 * elements. Menus enter one static list as they wake, and lookups walk it from the newest entry,
 * dropping destroyed ones as they pass. Tests build objects inactive, set them up, wake them, and
 * then compare visibility, element states and the registry's log lines.
 */
#include "ui/menu_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "ui/menu_base.h"
#include "ui/scale_in.h"

namespace {

// A menu with the animated show and hide, recording scene-change requests.
class TestMenu : public MenuBase {
 public:
  // Shows and hides with the elements' moves: the menu stays visible until the hide's delay has
  // run, so a test must run frames before it is gone.
  void OnShow() override { AnimatedShow(); }
  void OnHide() override { AnimatedHide(); }
  void OnSceneChangeRequested(const std::string& sceneName) override {
    sceneChanges.push_back(sceneName);
  }
  std::vector<std::string> sceneChanges;
};
// Adds nothing but its own type, which is what the lookup by exact type needs to tell it from
// TestMenu.
class DerivedMenu : public TestMenu {};
class PlainMenu : public MenuBase {};

class MenuManagerTest : public test_support::HeadlessGameTest {
 protected:
  // A quarter-second step divides the element times used here exactly, so 0.5 s is two frames and
  // 0.75 s is three.
  MenuManagerTest() : HeadlessGameTest({.step = 0.25f}) {}
  // A menu object built inactive (as scene content is) and then woken.
  template <class T>
  T* Menu(const std::string& name, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    go->SetActive(false);
    T* menu = go->AddComponent<T>();
    go->SetActive(true);
    return menu;
  }
  static ScaleIn* Element(MenuBase* menu, const std::string& name, float timeIn, float timeOut) {
    auto* e = engine::CreateGameObject(name, menu->transform())->AddComponent<ScaleIn>();
    // Without this flag the menu does not collect the element, and neither its moves nor its
    // longest times include it.
    e->DoTransitionWithParentMenu = true;
    e->transitionTimeIn = timeIn;
    e->transitionTimeOut = timeOut;
    return e;
  }
};

}  // namespace

TEST_F(MenuManagerTest, MenusRegisterHiddenAndOnlyOnce) {
  TestMenu* menu = Menu<TestMenu>("MainHud");
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(log->Contains("MenuManager: Menu [MainHud] registered."));
  MenuManager::RegisterMenu(menu->gameObject());
  EXPECT_TRUE(log->Contains("MenuManager: Menu [MainHud] is already registered."));
  EXPECT_EQ(MenuManager::menus().size(), 1u);

  engine::GameObject* bare = engine::CreateGameObject("NotAMenu");
  MenuManager::RegisterMenu(bare);
  EXPECT_TRUE(log->Contains(
      "MenuManager: Menu [NotAMenu] does not have a MenuBase script! Not registering menu."));
  EXPECT_TRUE(bare->activeSelf());
  EXPECT_EQ(MenuManager::menus().size(), 1u);
}

TEST_F(MenuManagerTest, ShowHideAndLookupByName) {
  TestMenu* hud = Menu<TestMenu>("MainHud");
  MenuManager* registry = MenuManager::Instance();
  registry->ShowMenu("MainHud");
  EXPECT_TRUE(log->Contains("MenuManager: Showing menu [MainHud]."));
  EXPECT_TRUE(hud->IsVisible());
  registry->HideMenu("MainHud");
  EXPECT_TRUE(log->Contains("MenuManager: Hiding menu [MainHud]."));
  platform.RunFrames(1);  // no elements: the animated hide ends at the next delayed calls
  EXPECT_FALSE(hud->IsVisible());

  registry->ShowMenu("Nothing");
  registry->HideMenu("Nothing");
  EXPECT_TRUE(log->Contains("MenuManager: Unable to find menu [Nothing]. Cannot activate."));
  EXPECT_TRUE(log->Contains("MenuManager: Unable to find menu [Nothing]. Cannot deactivate."));
  EXPECT_EQ(registry->GetMenu("Nothing"), nullptr);
  EXPECT_EQ(registry->GetMenu("mainhud"), nullptr);  // exact and case-sensitive

  // A static switch: it silences even the failed lookup, and is turned back on at the end so later
  // tests still find their log lines.
  MenuManager::DO_DEBUG = false;
  log->Clear();
  registry->ShowMenu("MainHud");
  registry->ShowMenu("Nothing");
  EXPECT_TRUE(log->Texts().empty());
  MenuManager::DO_DEBUG = true;
}

TEST_F(MenuManagerTest, NewestRegistrationWinsAndDestroyedEntriesAreDroppedAsMet) {
  TestMenu* older = Menu<TestMenu>("Shared");
  TestMenu* doomedOld = Menu<TestMenu>("Old");
  TestMenu* newer = Menu<TestMenu>("Shared");
  TestMenu* doomedNew = Menu<TestMenu>("New");
  // Registered oldest first, the list is Shared, Old, Shared, New. The first lookup goes back from
  // the end, drops the dead New and stops at the newer Shared, leaving three with the dead Old
  // among them. Once the newer Shared is destroyed too, the next lookup drops it and Old before
  // reaching the older Shared, leaving one.
  MenuManager* registry = MenuManager::Instance();
  EXPECT_EQ(registry->GetMenu("Shared"), newer);
  engine::Destroy(doomedOld->gameObject());
  engine::Destroy(doomedNew->gameObject());
  platform.RunFrames(1);
  ASSERT_EQ(MenuManager::menus().size(), 4u);
  EXPECT_EQ(registry->GetMenu("Shared"), newer);  // the walk stops at the match
  EXPECT_EQ(MenuManager::menus().size(), 3u);     // only the newer dead entry was met
  engine::Destroy(newer->gameObject());
  platform.RunFrames(1);
  EXPECT_EQ(registry->GetMenu("Shared"), older);  // drops both dead entries on its way
  EXPECT_EQ(MenuManager::menus().size(), 1u);
  EXPECT_EQ(registry->GetMenu("Old"), nullptr);
}

TEST_F(MenuManagerTest, TypeLookupMatchesTheExactTypeOnly) {
  DerivedMenu* derived = Menu<DerivedMenu>("Derived");
  MenuManager* registry = MenuManager::Instance();
  // A registered subclass does not answer for its base, so the show and hide by type below fail as
  // well, and nothing is opened.
  EXPECT_EQ(registry->GetMenu<TestMenu>(), nullptr);
  EXPECT_EQ(registry->GetMenu<DerivedMenu>(), derived);
  registry->ShowMenu<TestMenu>();
  registry->HideMenu<TestMenu>();
  EXPECT_TRUE(
      log->Contains("MenuManager: Unable to find menu of type [TestMenu]. Cannot "
                    "activate."));
  EXPECT_TRUE(
      log->Contains("MenuManager: Unable to find menu of type [TestMenu]. Cannot "
                    "deactivate."));
  registry->ShowMenu<DerivedMenu>();
  EXPECT_TRUE(log->Contains("MenuManager: Showing menu [Derived]."));
  EXPECT_TRUE(derived->IsVisible());
  TestMenu* base = Menu<TestMenu>("Base");
  EXPECT_EQ(registry->GetMenu<TestMenu>(), base);
  registry->HideMenu<TestMenu>();
  EXPECT_TRUE(log->Contains("MenuManager: Hiding menu [Base]."));
}

TEST_F(MenuManagerTest, StartingMenusOpenWhetherTheyWakeBeforeOrAfterTheRegistry) {
  TestMenu* early = Menu<TestMenu>("EnterAge");
  engine::GameObject* registryGo = engine::CreateGameObject("MenuManager");
  // Kept inactive until its list is filled: the registry reads startingMenus as it wakes and opens
  // those already registered.
  registryGo->SetActive(false);
  MenuManager* registry = registryGo->AddComponent<MenuManager>();
  registry->startingMenus = {"EnterAge", "IntroNarration"};
  registryGo->SetActive(true);
  EXPECT_TRUE(early->IsVisible());
  // One of the two names was missing, so the registry stays unfinished and waits for it to
  // register.
  EXPECT_FALSE(registry->HasDoneStartingMenus());
  EXPECT_TRUE(log->Contains("MenuManager: Unable to find menu [IntroNarration]. Cannot activate."));

  TestMenu* late = Menu<TestMenu>("IntroNarration");  // a scene that wakes later
  // Registration hides a menu unless its name is still awaited here, in which case it opens at
  // once.
  EXPECT_TRUE(late->IsVisible());
  EXPECT_TRUE(registry->HasDoneStartingMenus());
  TestMenu* again = Menu<TestMenu>("IntroNarration");  // all open: only hidden now
  EXPECT_FALSE(again->IsVisible());
}

TEST_F(MenuManagerTest, AnEmptyStartingListIsDoneAtStartUp) {
  MenuManager* registry = MenuManager::Instance();
  EXPECT_TRUE(registry->HasDoneStartingMenus());
}

TEST_F(MenuManagerTest, TheRegistryWakesItsChildMenusAndHidesThem) {
  engine::GameObject* registryGo = engine::CreateGameObject("MenuManager");
  registryGo->SetActive(false);
  MenuManager* registry = registryGo->AddComponent<MenuManager>();
  registry->startingMenus = {"MainHud"};
  engine::GameObject* hudGo = engine::CreateGameObject("MainHud", registryGo->transform());
  hudGo->AddComponent<TestMenu>();
  // Switched off by itself, this child would not wake with its parent; the registry has to switch
  // it on. The card below is active and only waits for its parent.
  hudGo->SetActive(false);
  engine::GameObject* cardGo = engine::CreateGameObject("SceneTitleCard", registryGo->transform());
  cardGo->AddComponent<PlainMenu>();
  registryGo->SetActive(true);
  // The woken child registered itself and is appended again with its sibling.
  EXPECT_TRUE(log->Contains("MenuManager: Found [3] menus as children.")) << log->Texts().size();
  // Three counts MainHud twice, once from its own registration and once from the children, plus
  // the card. MainHud stays open as a starting menu; the card, not listed, is hidden.
  EXPECT_TRUE(hudGo->activeSelf());
  EXPECT_FALSE(cardGo->activeSelf());
  EXPECT_TRUE(registry->HasDoneStartingMenus());
  EXPECT_EQ(registry->GetMenu("SceneTitleCard")->gameObject(), cardGo);
}

TEST_F(MenuManagerTest, ASecondRegistryHandsOverItsCameraAndGoes) {
  MenuManager* first = MenuManager::Instance();
  engine::Camera* camera = engine::CreateGameObject("UICamera")->AddComponent<engine::Camera>();
  engine::GameObject* secondGo = engine::CreateGameObject("MenuManager2");
  secondGo->SetActive(false);
  MenuManager* second = secondGo->AddComponent<MenuManager>();
  // Set before the second registry wakes, because waking is when it finds the first, passes the
  // camera on and destroys itself.
  second->UICamera = camera;
  secondGo->SetActive(true);
  EXPECT_EQ(first->UICamera.get(), camera);
  EXPECT_TRUE(secondGo->IsDestroying());
  platform.RunFrames(1);
  EXPECT_EQ(MenuManager::Instance(), first);
}

TEST_F(MenuManagerTest, MovesOnlyTheElementsThatMustMove) {
  TestMenu* menu = Menu<TestMenu>("Menu");
  // Elements are collected when the menu is created: build them before it wakes.
  engine::GameObject* go = engine::CreateGameObject("Holder");
  go->SetActive(false);
  auto* holder = go->AddComponent<PlainMenu>();
  ScaleIn* a = Element(holder, "A", 0.5f, 0.25f);
  ScaleIn* locked = Element(holder, "Locked", 2.f, 1.f);
  ScaleIn* unlisted = Element(holder, "Unlisted", 3.f, 3.f);
  unlisted->DoTransitionWithParentMenu = false;
  locked->lockMoveIn = true;
  go->SetActive(true);
  (void)menu;
  ASSERT_EQ(holder->moveElements.size(), 2u);
  // The longest time over the two listed elements: 2 out of 0.5 and 2, then 1 out of 0.25 and 1.
  // The locked one counts although it won't move in; the unlisted one's 3 s do not.
  EXPECT_FLOAT_EQ(holder->GetMaxMoveElementTransitionInTime(), 2.f);
  EXPECT_FLOAT_EQ(holder->GetMaxMoveElementTransitionOutTime(), 1.f);

  holder->OnShow();
  holder->SetElementsPositionOut();
  // A callback left from an earlier move must not fire for a new one: starting the move clears it,
  // so this one is never reached.
  a->OnMoveInComplete = [](TransitionElement*) { FAIL(); };
  holder->MoveElementsIn();
  EXPECT_EQ(a->currentState, TransitionElement::ETransitionState::MOVING_IN);
  EXPECT_FALSE(static_cast<bool>(a->OnMoveInComplete));
  EXPECT_EQ(locked->currentState, TransitionElement::ETransitionState::OUT);
  a->OnMoveInComplete = [](TransitionElement*) {};
  holder->MoveElementsIn();  // already moving in: left alone, callback kept
  EXPECT_TRUE(static_cast<bool>(a->OnMoveInComplete));

  holder->MoveElementsOut();
  EXPECT_EQ(a->currentState, TransitionElement::ETransitionState::MOVING_OUT);
  EXPECT_EQ(locked->currentState, TransitionElement::ETransitionState::OUT);
  // Placing elements directly ignores the lock, which held back the animated move in above.
  holder->SetElementsPositionIn();
  EXPECT_EQ(locked->currentState, TransitionElement::ETransitionState::IN);
  EXPECT_EQ(unlisted->currentState, TransitionElement::ETransitionState::IN);
}

TEST_F(MenuManagerTest, AnimatedShowAndHideFollowTheElements) {
  engine::GameObject* go = engine::CreateGameObject("Hud");
  go->SetActive(false);
  auto* hud = go->AddComponent<TestMenu>();
  ScaleIn* panel = Element(hud, "Panel", 0.5f, 0.75f);
  go->SetActive(true);
  MenuManager* registry = MenuManager::Instance();
  registry->ShowMenu("Hud");
  EXPECT_TRUE(hud->IsVisible());
  EXPECT_EQ(panel->currentState, TransitionElement::ETransitionState::MOVING_IN);
  platform.RunFrames(2);
  EXPECT_EQ(panel->currentState, TransitionElement::ETransitionState::IN);
  registry->ShowMenu("Hud");  // shows again from "out"
  EXPECT_EQ(panel->currentState, TransitionElement::ETransitionState::MOVING_IN);
  EXPECT_EQ(panel->progressRatioToIn, 0.f);
  platform.RunFrames(2);

  registry->HideMenu("Hud");
  // Two frames are 0.5 s of the 0.75 s move out, so the menu is still visible when it is shown
  // again. Four more frames pass the point where the first hide would have ended; had the show not
  // cancelled it, the menu would vanish.
  platform.RunFrames(2);
  EXPECT_TRUE(hud->IsVisible());
  registry->ShowMenu("Hud");  // cancels the pending hide
  platform.RunFrames(4);
  EXPECT_TRUE(hud->IsVisible());
  registry->HideMenu("Hud");
  platform.RunFrames(3);
  EXPECT_FALSE(hud->IsVisible());
  EXPECT_EQ(panel->currentState, TransitionElement::ETransitionState::OUT);
}

TEST_F(MenuManagerTest, MenusHearSceneChangesUntilDestroyed) {
  TestMenu* menu = Menu<TestMenu>("Hud");
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_EQ(menu->sceneChanges, (std::vector<std::string>{"Study"}));  // hidden menus too
  PlainMenu* plain = Menu<PlainMenu>("Plain");
  EventManager::SceneEvents().ChangeScene("Clockwork");  // the base does nothing
  EXPECT_EQ(menu->sceneChanges.size(), 2u);
  (void)plain;
}

TEST_F(MenuManagerTest, MenusOfAnUnloadedSceneDisappearFromTheRegistry) {
  engine::SceneManager::RegisterScene("Room", [](engine::Scene&) {
    // Made while the scene is being built, the object belongs to it and goes with it on unloading.
    engine::GameObject* go = engine::CreateGameObject("RoomMenu");
    go->AddComponent<PlainMenu>();
  });
  TestMenu* hud = Menu<TestMenu>("MainHud");
  engine::SceneManager::LoadScene("Room");
  MenuManager* registry = MenuManager::Instance();
  ASSERT_NE(registry->GetMenu("RoomMenu"), nullptr);
  engine::SceneManager::UnloadScene("Room");
  platform.RunFrames(1);
  // This lookup starts from the newest entry, the dead RoomMenu, and drops it on the way to
  // MainHud, so one entry is left.
  registry->ShowMenu("MainHud");
  EXPECT_TRUE(hud->IsVisible());
  EXPECT_EQ(registry->GetMenu("RoomMenu"), nullptr);
  EXPECT_EQ(MenuManager::menus().size(), 1u);
}
