// The telling-time HUD with real levels (it reads their numbers through the activities' readers).
#include "ui/telling_time_hud.h"

#include <gtest/gtest.h>

#include "activities/free_hands_level.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "core/tutorial_item.h"
#include "engine/gameobject.h"
#include "tests/support/headless_game.h"
#include "ui/menu_manager.h"
#include "ui/scale_in.h"

namespace {

using State = TransitionElement::ETransitionState;

// Builds a HUD with three buttons for each test, drives it by raising activity events directly and
// reads back the buttons' transition states. No test runs a frame between an event and its checks,
// so a button just told to move is still MOVING_IN or MOVING_OUT.
class TellingTimeHudTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    MenuManager::Instance();
    engine::GameObject* go = engine::CreateGameObject("TellingTimeHud");
    // Kept inactive until the three buttons are assigned, so activation finds the references
    // already set.
    go->SetActive(false);
    hud = go->AddComponent<TellingTimeHud>();
    hud->skipTutorialButton = Button("Skip");
    hud->levelSelectButton = Button("LevelSelect");
    hud->dataPrivacyButton = Button("Privacy");
    go->SetActive(true);
    MenuManager::Instance()->ShowMenu("TellingTimeHud");
  }
  engine::Ref<TransitionElement> Button(const char* name) {
    auto* e = engine::CreateGameObject(name, hud->transform())->AddComponent<ScaleIn>();
    e->transitionTimeIn = 0.2f;
    e->transitionTimeOut = 0.2f;
    return engine::Ref<TransitionElement>(e);
  }
  // A bare level for the event arguments. Its number decides how the HUD reacts: 0 is free play
  // and 4 an ordinary lesson in the tests below.
  FreeHandsLevel* Lesson(int number) {
    auto* level = engine::CreateGameObject("Lesson")->AddComponent<FreeHandsLevel>();
    level->levelNumber = number;
    level->ActivityName = "TellingTime";
    return level;
  }
  State StateOf(const engine::Ref<TransitionElement>& e) { return e->CurentTransitionState(); }

  TellingTimeHud* hud = nullptr;
  // StartTutorial is handed this member's address, so it lives in the fixture and lasts through
  // the whole test.
  TutorialItem tutorial;
};

TEST_F(TellingTimeHudTest, ALessonsTutorialOffersTheSkipAndItsEndIsStoredAsSeen) {
  EXPECT_EQ(StateOf(hud->levelSelectButton), State::OUT);
  FreeHandsLevel* lesson = Lesson(4);
  tutorial.ActvitiyName = "TellingTime";
  EventManager::ActivityEvents().StartTutorial(&tutorial, lesson);
  EXPECT_TRUE(hud->isTutorialRunning);
  EXPECT_EQ(StateOf(hud->skipTutorialButton), State::MOVING_IN);
  hud->OnShow();  // a show during the tutorial keeps the skip button where it is
  EXPECT_EQ(StateOf(hud->skipTutorialButton), State::MOVING_IN);

  EventManager::ActivityEvents().EndTutorial("TellingTime", lesson);
  EXPECT_FALSE(hud->isTutorialRunning);
  EXPECT_EQ(StateOf(hud->skipTutorialButton), State::MOVING_OUT);
  EXPECT_EQ(StateOf(hud->levelSelectButton), State::MOVING_IN);
  EXPECT_EQ(StateOf(hud->dataPrivacyButton), State::OUT);
  // Stored under the level's own number, 4; the tutorial item was given only an activity name.
  EXPECT_TRUE(PlayerStatus::GetInstance().GetTutorialSeen("TellingTime", 4));
}

TEST_F(TellingTimeHudTest, FreePlaysTutorialEndBringsThePrivacyButton) {
  FreeHandsLevel* freePlay = Lesson(0);
  EventManager::ActivityEvents().StartTutorial(&tutorial, freePlay);
  EventManager::ActivityEvents().EndTutorial("TellingTime", freePlay);
  // For level 0 the end event leaves the running flag set, where lesson 4 cleared it, and the seen
  // mark checked below stays unset.
  EXPECT_TRUE(hud->isTutorialRunning);
  EXPECT_EQ(StateOf(hud->dataPrivacyButton), State::MOVING_IN);
  EXPECT_EQ(StateOf(hud->levelSelectButton), State::MOVING_IN);
  EXPECT_FALSE(PlayerStatus::GetInstance().GetTutorialSeen("TellingTime", 0));
  LevelItem item;
  EventManager::ActivityEvents().LevelSelected(item);
  EXPECT_EQ(StateOf(hud->dataPrivacyButton), State::MOVING_OUT);
}

}  // namespace
