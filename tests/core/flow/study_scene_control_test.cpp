/*
 * Checks how the study's controller answers the ready and start events, the end of the intro, the
 * outfit menu and touches. The fixture builds the shared theatre first, because the study works
 * with the activation twin held there, and then the study with one desk and two chalkboards. Tests
 * raise events or set static flags by hand; the flags take effect only when a frame is run.
 */
#include "core/flow/study_scene_control.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/events/event_manager.h"
#include "core/flow/shared_scene_control.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "presentation/activation_twin_forwarder.h"
#include "presentation/chalkboard_button.h"
#include "presentation/outfit_manager.h"
#include "tests/support/headless_game.h"
#include "ui/intro_manager.h"
#include "ui/menu_manager.h"

namespace {

class StudySceneControlTest : public test_support::HeadlessGameTest {
 protected:
  StudySceneControlTest() : HeadlessGameTest({.step = 0.05f}) {
    MenuManager::Instance();
    engine::GameObject* theatre = engine::CreateGameObject("SharedSceneControl");
    // Both controllers are activated only after their fields are filled, so neither starts with
    // missing references.
    theatre->SetActive(false);
    auto* shared = theatre->AddComponent<SharedSceneControl>();
    twin = engine::CreateGameObject("StudyActivationSwitch", theatre->transform())
               ->AddComponent<ActivationTwinForwarder>();
    shared->studyActivationSwitch = twin;
    theatre->SetActive(true);

    // Set before the study is activated, so the room comes up as it would in the middle of a scene
    // change.
    GameStatus::GetInstance().SetInSceneTransition(true);
    engine::GameObject* go = engine::CreateGameObject("StudySceneControl");
    go->SetActive(false);
    study = go->AddComponent<StudySceneControl>();
    desk = engine::CreateGameObject("StudyDesk");
    study->studyVisualObjects = {engine::Ref<engine::GameObject>(desk)};
    // Index 0 in `buttons` is the head of the chain and index 1 its follower; the tests rely on
    // this order.
    for (bool first : {true, false}) {
      auto* b = engine::CreateGameObject("Chalkboard")->AddComponent<ChalkboardButton>();
      b->first = first;
      buttons.push_back(b);
      study->chalkboardButtons.emplace_back(b);
    }
    go->SetActive(true);
    platform.RunFrames(1);
  }

  StudySceneControl* study = nullptr;
  ActivationTwinForwarder* twin = nullptr;
  engine::GameObject* desk = nullptr;
  std::vector<ChalkboardButton*> buttons;
};

}  // namespace

TEST_F(StudySceneControlTest, BeforeTheIntroTheStudyIsOffUntilTheGameStarts) {
  EXPECT_TRUE(log->Contains("StudySceneControl:TurnStudyOff"));
  EXPECT_FALSE(desk->activeSelf());
  // While the study is off, its one visual object is listed with the twin. Starting the game shows
  // the desk and empties that list.
  EXPECT_EQ(twin->affectedGameObjects.size(), 1u);
  EventManager::SceneEvents().SceneReady();
  EXPECT_TRUE(study->isWaitingForIntroTimeline);
  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(desk->activeSelf());
  EXPECT_TRUE(twin->affectedGameObjects.empty());
  // The intro's end, when it comes, brings the room's music up.
  IntroManager::hasDoneIntro = true;
  // Setting the flag does nothing by itself; the controller notices it when the next frame runs.
  platform.RunFrames(1);
  EXPECT_FALSE(study->isWaitingForIntroTimeline);
  EXPECT_TRUE(log->Contains("StudySceneControl:OnIntroTimelineFinished"));
}

TEST_F(StudySceneControlTest, TheChalkboardsPlayOnlyWhileTheChildMayUseThem) {
  EXPECT_FALSE(buttons[0]->IsPlaying());  // the game has not started
  EventManager::GameEvents().GameStarted();
  platform.RunFrames(1);
  EXPECT_TRUE(buttons[0]->IsPlaying());
  EXPECT_FALSE(buttons[1]->IsPlaying());  // it follows the first in its chain

  // The follower is started by hand so that the menu has both buttons to stop. After the menu
  // closes only the head resumes, leaving the follower to its chain.
  buttons[1]->Play();
  OutfitManager::IsOutfitMenuShowing = true;
  platform.RunFrames(1);
  EXPECT_FALSE(buttons[0]->IsPlaying());
  EXPECT_FALSE(buttons[1]->IsPlaying());
  OutfitManager::IsOutfitMenuShowing = false;
  platform.RunFrames(1);
  EXPECT_TRUE(buttons[0]->IsPlaying());
  EXPECT_FALSE(buttons[1]->IsPlaying());
}

TEST_F(StudySceneControlTest, ATouchAnywhereHidesThePointerOverlayOnceTheIntroIsNotAwaited) {
  EventManager::SceneEvents().SceneReady();
  // The press falls on the next frame and the release on the one after, so two frames are needed
  // to play the whole touch.
  platform.input().Press(platform.nextFrame(), {500, 500});
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunFrames(2);
  EXPECT_FALSE(log->ContainsSubstring("[ObjectPointerLayer]"));

  IntroManager::hasDoneIntro = true;
  platform.RunFrames(1);
  platform.input().Press(platform.nextFrame(), {500, 500});
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunFrames(2);
  EXPECT_TRUE(log->ContainsSubstring("[ObjectPointerLayer]"));
}

TEST_F(StudySceneControlTest, TheEndOfItsOwnIntroIsRememberedAndEndsTheStudysTutorial) {
  study->OnStudyIntroFinished();
  // The default passed is false, so a true result can only come from the stored flag.
  EXPECT_TRUE(PlayerStatus::GetInstance().GetBooleanFlag("StudyIntro", false));
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: EndTutorial Study for level: NULL</color>"));
}
