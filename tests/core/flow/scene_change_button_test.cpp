/*
 * Tests the two ways a player asks for another room: tapping a door in the scene and pressing an
 * interface button. A door tap counts when the game has started and nothing else has the player's
 * attention, and an accepted tap is recognised by its click sound in the log. The interface button
 * first fires its animation trigger and makes the scene request after a delay.
 */
#include "core/flow/scene_change_button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/flow/scene_change_ui_button.h"
#include "core/flow/scene_transition_manager.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "presentation/audio_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "presentation/single_trigger_animator.h"
#include "tests/support/headless_game.h"

namespace {

// Builds the audio manager and a door with a click sound. Both objects stay inactive until their
// components are in place, and one frame then runs so the start hooks are done before a test taps.
class SceneChangeButtonTest : public test_support::HeadlessGameTest {
 protected:
  SceneChangeButtonTest() {
    engine::GameObject* audioGo = engine::CreateGameObject("AudioManager");
    audioGo->SetActive(false);
    audioGo->AddComponent<AudioManager>();
    audioGo->SetActive(true);
    engine::GameObject* go = engine::CreateGameObject("Door");
    go->SetActive(false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>("DoorClick", 0.3f));
    button = go->AddComponent<SceneChangeButton>();
    button->sceneToLoadName = "Study";
    go->SetActive(true);
    platform.RunFrames(1);
  }
  // Counts the log lines that begin with the door's click. Matching just the start ignores
  // whatever details follow the clip name.
  int Clicks() {
    int n = 0;
    for (const auto& text : log->Texts())
      if (text.rfind("AudioManager: Playing [DoorClick]", 0) == 0) ++n;
    return n;
  }

  SceneChangeButton* button = nullptr;
};

}  // namespace

TEST_F(SceneChangeButtonTest, ClicksOnlyOnceTheGameHasStartedAndNothingBlocks) {
  // The game has not started yet, so the tap is dropped without a sound.
  button->OnTap({0, 0});
  EXPECT_EQ(Clicks(), 0);
  EventManager::GameEvents().GameStarted();
  button->OnTap({0, 0});
  EXPECT_EQ(Clicks(), 1);
  // The accepted tap has brought the transition manager into being; the fixture never creates one.
  EXPECT_TRUE(SceneTransitionManager::Exists());

  // One condition that must block a tap, with a function that switches it on and off. Each is
  // switched off again after its check, so the next one is tested alone.
  struct Blocker {
    const char* what;
    std::function<void(bool)> set;
  };
  const Blocker blockers[] = {
      {"walking",
       [](bool on) { CharacterMovementManager::Instance()->isMovingToNewLocation = on; }},
      {"outfit unlock", [](bool on) { OutfitManager::IsDoingOutfitUnlock = on; }},
      {"outfit menu", [](bool on) { OutfitManager::IsOutfitMenuShowing = on; }},
      {"questions menu",
       [](bool on) {
         if (on) {
           QAManager::Instance()->ShowQAMenu();
         } else {
           QAManager::Instance()->OnQAMenuClosed();
         }
       }},
      {"questions sequence",
       [](bool on) {
         // The presence of a sequence object is what blocks, so an empty one is enough; null
         // clears it.
         QAManager::Instance()->runningSequence =
             on ? std::make_shared<QAManager::QASequence>() : nullptr;
       }},
  };
  for (const Blocker& b : blockers) {
    SCOPED_TRACE(b.what);
    b.set(true);
    button->OnTap({0, 0});
    // Still the one click from before the loop, so the blocked tap made no sound.
    EXPECT_EQ(Clicks(), 1);
    b.set(false);
  }
  // With all the blockers lifted the door works again, so none of them left anything behind.
  button->OnTap({0, 0});
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(SceneChangeButtonTest, InterfaceButtonPlaysItsTriggerThenAsksAfterItsDelay) {
  engine::GameObject* go = engine::CreateGameObject("StudyButton");
  go->SetActive(false);
  auto* animator = go->AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>("Button");
  // The controller has a trigger but no transition that uses it, so the trigger is still set when
  // the test looks at it.
  controller->AddTrigger("play");
  controller->AddState("Idle");
  animator->SetController(controller);
  go->AddComponent<SingleTriggerAnimator>();
  auto* element = go->AddComponent<engine::Image>();
  element->SetScreenRect({100, 100, 50, 50});
  auto* uiButton = go->AddComponent<SceneChangeUIButton>();
  uiButton->sceneToLoadName = "Clockwork";
  go->SetActive(true);
  // The test never assigns this reference. The button has found the animator on its own object.
  ASSERT_TRUE(uiButton->singleTriggerAnimator);
  engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();

  // The element covers 100 to 150 on both axes, so a press at 120, 120 lands on it.
  platform.input().Press(platform.nextFrame(), {120, 120});
  platform.RunFrames(1);
  EXPECT_TRUE(animator->GetBool("play"));
  // The request is pending at this point, which gives the animation time to play. After another
  // 0.6 s it has been carried out.
  EXPECT_TRUE(uiButton->IsInvoking("ChangeScene"));
  platform.RunSeconds(0.6f);
  EXPECT_FALSE(uiButton->IsInvoking("ChangeScene"));
  EXPECT_TRUE(SceneTransitionManager::Exists());
}
