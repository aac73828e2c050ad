/*
 * Covers two ways to skip a tutorial: a button that remembers the tutorial it heard start, and a
 * relativity menu that ends one after a short delay. The fixture subscribes to EndTutorialEvent
 * and collects the names, so the tests see both whether an end was sent and how often.
 */
#include "ui/skip_tutorial_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/tutorial_item.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "ui/menu_manager.h"
#include "ui/scale_in.h"
#include "ui/skip_relativity_tutorial.h"

namespace {

class SkipTutorialButtonTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    EventManager::ActivityEvents().EndTutorialEvent.Add(
        [this](const std::string& name, Level*) { ends.push_back(name); });
  }
  std::vector<std::string> ends;
};

TEST_F(SkipTutorialButtonTest, OnlyAButtonFullyInEndsTheTutorialItHeardStart) {
  engine::GameObject* go = engine::CreateGameObject("SkipButton");
  go->SetActive(false);
  auto* element = go->AddComponent<ScaleIn>();
  element->transitionTimeIn = 0.5f;
  auto* skip = go->AddComponent<SkipTutorialButton>();
  go->SetActive(true);
  TutorialItem tutorial;
  tutorial.ActvitiyName = "Balloon";
  // Sent after activation, so that the button is already listening.
  EventManager::ActivityEvents().StartTutorial(&tutorial, nullptr);
  EXPECT_TRUE(skip->tutorialPlaying);

  element->SetToOutPosition();
  element->MoveIn();
  // MoveIn has only begun, so this press is ignored and the tutorial stays marked as playing; 0.6
  // s later the 0.5 s transition is over and the same call works.
  skip->SkipTutorial();
  EXPECT_TRUE(ends.empty());
  platform.RunSeconds(0.6f);
  skip->SkipTutorial();
  EXPECT_EQ(ends, std::vector<std::string>{"Balloon"});
  EXPECT_FALSE(skip->tutorialPlaying);
}

TEST_F(SkipTutorialButtonTest, TwoQuickRelativityPressesEndTheTutorialOnceAfterTheDelay) {
  MenuManager::Instance();
  engine::GameObject* go = engine::CreateGameObject("RelativitySkipTutorialButton");
  auto* menu = go->AddComponent<SkipRelativityTutorial>();
  platform.RunFrames(1);
  MenuManager::Instance()->ShowMenu("RelativitySkipTutorialButton");
  ASSERT_TRUE(menu->IsVisible());
  menu->SkipTutorial();
  // Pressed again before the delay runs out: nothing is sent by 0.1 s, and by 0.3 s there is a
  // single end.
  menu->SkipTutorial();
  platform.RunSeconds(0.1f);
  EXPECT_TRUE(ends.empty());
  platform.RunSeconds(0.2f);
  EXPECT_EQ(ends, std::vector<std::string>{""});
}

}  // namespace
