/*
 * Tests the base class of the room controllers, which takes a room from its start through intro
 * and outro. A small subclass notes its start and finish steps, and the fixture notes the scene
 * events, so both sequences can be compared. A room that begins during a transition waits for
 * SceneReady, and one opened by itself raises the event on its own. A scene change then finishes
 * the room, hides its menus and reports the end of the outro after its set time.
 */
#include "core/flow/scene_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/engine.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"
#include "ui/menu_manager.h"

namespace {

// A room's controller that notes its own steps.
class NotingControl : public SceneControl {
 public:
  void OnSceneStart() override { steps.push_back("start"); }
  void OnSceneFinish() override { steps.push_back("finish"); }
  std::vector<std::string> steps;
};

class SceneControlTest : public test_support::HeadlessGameTest {
 protected:
  // The music and audio managers, the menu manager and the menu must exist before a room starts.
  // The event handlers are added here as well, so that events raised in a room's first frame are
  // noted.
  SceneControlTest() : HeadlessGameTest({.step = 0.05f}) {
    engine::CreateGameObject("BackgroundMusic")->AddComponent<BackgroundMusic>();
    engine::CreateGameObject("AudioManager")->AddComponent<AudioManager>();
    MenuManager::Instance();
    roomHud = test_support::BuildMenu<MenuBase>("RoomHud");
    SceneEvents& scene = EventManager::SceneEvents();
    scene.SceneReadyEvent.Add([this] { events.push_back("ready"); });
    scene.IntroFinishedEvent.Add([this] { events.push_back("intro finished"); });
    scene.OutroFinishedEvent.Add([this] { events.push_back("outro finished"); });
    EventManager::GameEvents().GlobalSceneReady.Add([this] { events.push_back("global ready"); });
  }
  // Creates the room inactive and activates it once the times, music and menus are set, because
  // its hooks read these fields.
  NotingControl* Room(float intro, float outro, const std::string& music = "") {
    engine::GameObject* go = engine::CreateGameObject("RoomControl");
    go->SetActive(false);
    auto* control = go->AddComponent<NotingControl>();
    control->SceneIntroTime = intro;
    control->SceneOutroTime = outro;
    control->musicBG = music;
    // The empty name checks that a blank entry in the list is skipped without keeping RoomHud from
    // being shown.
    control->sceneMenus = {"", "RoomHud"};
    go->SetActive(true);
    return control;
  }

  MenuBase* roomHud = nullptr;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(SceneControlTest, ARoomOpenedOnItsOwnStartsItselfWithAWarning) {
  NotingControl* room = Room(1.f, 1.f);
  platform.RunFrames(1);
  EXPECT_TRUE(log->Contains("No Scene transistion. Assuming direct load."));
  // The global scene is announced first. The test raises nothing itself, so the ready event comes
  // from the room.
  EXPECT_EQ(events, (std::vector<std::string>{"global ready", "ready"}));
  EXPECT_EQ(room->steps, std::vector<std::string>{"start"});
  EXPECT_TRUE(roomHud->IsVisible());
}

TEST_F(SceneControlTest, InATransitionItWaitsForSceneReady) {
  GameStatus::GetInstance().SetInSceneTransition(true);
  NotingControl* room = Room(1.f, 1.f);
  platform.RunFrames(2);
  // Two frames pass and the room has still not started: during a transition it may announce the
  // global scene but not itself.
  EXPECT_EQ(events, std::vector<std::string>{"global ready"});
  EXPECT_TRUE(room->steps.empty());
  EXPECT_FALSE(log->Contains("No Scene transistion. Assuming direct load."));
}

TEST_F(SceneControlTest, AnIntroTimeOfZeroFinishesOnTheNextFrameAfterTheStartStep) {
  GameStatus::GetInstance().SetInSceneTransition(true);
  NotingControl* room = Room(0.f, 1.f);
  platform.RunFrames(1);
  // Drops the global ready event of the first frame, leaving just what follows SceneReady.
  events.clear();
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(room->steps, std::vector<std::string>{"start"});
  // Even with no intro time the finish is not reported inside the SceneReady call, so the start
  // step is complete before anyone hears of it.
  EXPECT_EQ(events, std::vector<std::string>{"ready"});
  platform.RunFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "intro finished"}));
}

TEST_F(SceneControlTest, AChangeFinishesTheRoomHidesItsMenusAndReportsTheOutroAfterItsTime) {
  NotingControl* room = Room(0.5f, 1.f);
  // Runs well past the 0.5 s intro, so that its finish event is cleared below and cannot be
  // mistaken for the outro's.
  platform.RunSeconds(1.f);
  events.clear();
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_TRUE(log->Contains("OnSceneChange() called for Study"));
  // The finish step runs inside the ChangeScene call, before any outro time has passed.
  EXPECT_EQ(room->steps, (std::vector<std::string>{"start", "finish"}));
  // 0.9 s of the 1 s outro: the menu is already hidden, but the end is not reported until the
  // further 0.2 s have run.
  platform.RunSeconds(0.9f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(roomHud->IsVisible());
  platform.RunSeconds(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"outro finished"});
}

TEST_F(SceneControlTest, AnEmptyTrackIsStillAskedForAndTheCelebrationLeavesTheMixerAlone) {
  Room(0.5f, 0.5f);
  platform.RunFrames(1);
  // Both names in this message are empty, which accounts for the double space and the trailing
  // one.
  EXPECT_TRUE(log->Contains("Current music  requested music "));
  log->Clear();
  EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", nullptr, 50, 3);
  // This room has no music of its own, so a finished celebration must not change the background
  // volume.
  EXPECT_FALSE(log->ContainsSubstring("ChangeMixerGroupVolumeDecimal"));

  // A room with a track sets the Background group to its own bgMusicVolume. It reacts as soon as
  // it is active, with no frame run in between.
  Room(0.5f, 0.5f, "StudyTheme")->bgMusicVolume = 0.6f;
  EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", nullptr, 50, 3);
  EXPECT_TRUE(log->ContainsSubstring("ChangeMixerGroupVolumeDecimal [Background] to [0.6]"));
}
