/*
 * Sends Escape through scripted input and records which handler answers. Handlers register with
 * the manager as they are enabled and leave as they are disabled or destroyed, so the newest one
 * still enabled gets the key. The manager has to exist before a handler is enabled.
 */
#include "core/back_button_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

// Shared by all handlers and outlives each test, so the fixture empties it on construction.
std::vector<std::string> presses;

class Handler : public BackButtonManager::BackButtonBase {
 public:
  void OnBackPressed() override { presses.push_back(name()); }
};

class BackButtonTest : public test_support::HeadlessGameTest {
 protected:
  BackButtonTest() { presses.clear(); }
  void Back() {
    // The key is scheduled for the coming frame, so frames must run before presses can change.
    platform.input().KeyPress(platform.nextFrame(), engine::KeyCode::Escape);
    platform.RunFrames(2);
  }
};

}  // namespace

TEST_F(BackButtonTest, OnlyTheNewestEnabledHandlerHearsTheBackKey) {
  // Created first on purpose: handlers enabled earlier would never be registered.
  BackButtonManager::Instance();
  engine::GameObject* menu = engine::CreateGameObject("Menu");
  Handler* first = engine::CreateGameObject("First", menu->transform())->AddComponent<Handler>();
  // The log gives the path from the root, while presses holds the bare object name.
  EXPECT_TRUE(log->Contains("BackButtonManager - Registering back button: Menu/First"));
  Handler* second = engine::CreateGameObject("Second")->AddComponent<Handler>();
  Back();
  EXPECT_EQ(presses, (std::vector<std::string>{"Second"}));
  EXPECT_TRUE(log->Contains("BackButtonManager - On back pressed called for: Second"));
  second->SetEnabled(false);
  EXPECT_TRUE(log->Contains("BackButtonManager - Unregistering back button: Second"));
  Back();
  EXPECT_EQ(presses, (std::vector<std::string>{"Second", "First"}));
  first->gameObject()->SetActive(false);
  Back();  // an empty stack ignores the key
  EXPECT_EQ(presses.size(), 2u);
  // Enabling puts it back on the stack, so the destruction that follows has an entry to remove;
  // the frame run lets the destruction finish.
  second->SetEnabled(true);
  engine::Destroy(second->gameObject());
  platform.RunFrames(1);
  EXPECT_TRUE(BackButtonManager::Instance()->backButtons().empty());
}

TEST_F(BackButtonTest, HandlersEnabledBeforeTheManagerExistsAreNotRegistered) {
  engine::CreateGameObject("Early")->AddComponent<Handler>();
  // Creating the manager late does not pick up the handler that is already enabled.
  BackButtonManager* manager = BackButtonManager::Instance();
  Back();
  EXPECT_TRUE(presses.empty());
  EXPECT_TRUE(manager->backButtons().empty());
  platform.RunFrames(3);  // no key: nothing
  EXPECT_TRUE(presses.empty());
}
