/*
 * Sends the Escape key and pointer clicks to an object with bound back actions, and checks that a
 * separate controller keeps its image hidden. The bound actions append numbers to `calls`, which
 * shows both what ran and in what order.
 */
#include "ui/back_button_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/back_button_manager.h"
#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"
#include "ui/back_button_controller.h"

namespace {

class BackButtonActionsTest : public test_support::HeadlessGameTest {
 protected:
  BackButtonActionsTest() {
    engine::CreateGameObject("BackButtonManager")->AddComponent<BackButtonManager>();
    engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();
    engine::GameObject* go = engine::CreateGameObject("Back");
    go->AddComponent<engine::Image>()->SetScreenRect({0, 0, 100, 100});
    actions = go->AddComponent<BackButtonActions>();
    // The empty entry in the middle must be skipped without ending the list, so one press gives 1
    // and then 2.
    actions->actions = {[this] { calls.push_back(1); }, nullptr, [this] { calls.push_back(2); }};
  }
  BackButtonActions* actions = nullptr;
  std::vector<int> calls;
};

}  // namespace

TEST_F(BackButtonActionsTest, TheBackKeyRunsTheBoundActionsInOrder) {
  platform.input().KeyPress(platform.nextFrame(), engine::KeyCode::Escape);
  platform.RunFrames(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(BackButtonActionsTest, AClickOnItsObjectPressesItToo) {
  platform.input().Press(platform.nextFrame(), {50, 50});
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunFrames(2);
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(BackButtonActionsTest, SwitchedOffItHearsNeither) {
  actions->SetEnabled(false);
  platform.input().KeyPress(platform.nextFrame(), engine::KeyCode::Escape);
  // The click starts two frames after the key, so the two inputs do not overlap, and the four
  // frames below cover both.
  platform.input().Press(platform.nextFrame() + 2, {50, 50});
  platform.input().Release(platform.nextFrame() + 3);
  platform.RunFrames(4);
  EXPECT_TRUE(calls.empty());
}

TEST(BackButtonController, KeepsItsObjectInvisibleAcrossSceneChanges) {
  test_support::HeadlessGame game;
  engine::GameObject* go = engine::CreateGameObject("BackButtonController");
  // Kept inactive so that the image is already there when the controller wakes up.
  go->SetActive(false);
  auto* image = go->AddComponent<engine::Image>();
  go->AddComponent<BackButtonController>();
  go->SetActive(true);
  EXPECT_FALSE(image->enabled());
  // Only the image is switched off. The object itself stays active and goes on to handle the scene
  // change below.
  EXPECT_TRUE(go->activeSelf());
  // Switched on by hand, so that the next check proves the scene change hides it again.
  image->SetEnabled(true);
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_FALSE(image->enabled());
}
