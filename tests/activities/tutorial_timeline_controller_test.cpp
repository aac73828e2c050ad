/*
 * Checks how requests, pauses, restarts, skips and scene changes drive the tutorial controller,
 * its playable director and the main camera. The tests raise events through EventManager or call
 * the controller directly, then let time pass with platform.RunSeconds. Listeners added in SetUp
 * record the starts and ends in order, while the static IsPlayingTutorial, the director's state
 * and the camera's transition show what holds between events.
 */
#include "activities/tutorial_timeline_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "activities/level.h"
#include "core/events/event_manager.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/spline_path.h"
#include "engine/timeline.h"
#include "engine/world.h"
#include "presentation/camera_manager.h"
#include "tests/support/headless_game.h"

namespace {

// Adds nothing to Level; the tests need just its number and a pointer they can recognise in the
// end event.
class PlainLevel : public Level {};

// The name goes into both the description and the timeline asset, so the start event and the
// director can each tell which item is playing.
TutorialItem Item(const std::string& activity, int level, double duration,
                  const std::string& name) {
  TutorialItem item;
  item.ActvitiyName = activity;
  item.LevelNumber = level;
  item.Description = name;
  item.TutorialTimeline = std::make_shared<engine::TimelineAsset>(name, duration);
  return item;
}

class TutorialTimelineControllerTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    // The room's camera and its flight to the clock.
    engine::GameObject* camera = engine::CreateGameObject("Main Camera");
    camera->AddComponent<engine::Camera>();
    mainCamera = camera->AddComponent<CMCamera>();
    // Flying and CameraFlights match this object's name, so renaming it breaks their expectations.
    engine::GameObject* flight = engine::CreateGameObject("Tutorial_TT_Transition");
    flight->AddComponent<engine::SplinePath>()->waypoints = {{0, 0, -10}, {0, 0, -6}};
    flight->AddComponent<CMTransition>();
    engine::GameObject* go = engine::CreateGameObject("Tutorials");
    director = go->AddComponent<engine::PlayableDirector>();
    controller = go->AddComponent<TutorialTimelineController>();
    // Two items share an activity and a level, so that taking the first match can be told from
    // taking the second by name and by duration, 12.5 against 4 seconds.
    controller->tutorials = {Item("TellingTime", 3, 12.5, "First"),
                             Item("TellingTime", 3, 4.0, "Second"),
                             Item("Balloon", 1, 2.0, "Balloon")};
    level3 = engine::CreateGameObject("Level3")->AddComponent<PlainLevel>();
    level3->levelNumber = 3;
    level5 = engine::CreateGameObject("Level5")->AddComponent<PlainLevel>();
    level5->levelNumber = 5;
    ActivityEvents& ev = EventManager::ActivityEvents();
    // Both lists grow together, so the same index in ends and endLevels belongs to one event.
    ev.EndTutorialEvent.Add([this](const std::string& a, Level* l) {
      ends.push_back(a);
      endLevels.push_back(l);
    });
    // A null item is recorded as an empty text, so it shows up as a failed comparison instead of a
    // crash.
    ev.StartTutorialEvent.Add(
        [this](TutorialItem* item, Level*) { starts.push_back(item ? item->Description : ""); });
  }
  ActivityEvents& Events() { return EventManager::ActivityEvents(); }
  // The flights the tutorials asked of the main camera.
  int CameraFlights() {
    // The log line is the same for the flight in and the flight back, so both directions are
    // counted.
    return log->Count("CMCamera.DoTransition. Cam: [Main Camera]. Trans: [Tutorial_TT_Transition]");
  }
  // An empty text means that the camera has no transition.
  std::string Flying() const {
    const CMTransition* t = mainCamera->currentTransition.get();
    return t ? t->name() : "";
  }

  engine::PlayableDirector* director = nullptr;
  TutorialTimelineController* controller = nullptr;
  CMCamera* mainCamera = nullptr;
  PlainLevel* level3 = nullptr;
  PlainLevel* level5 = nullptr;
  std::vector<std::string> ends;
  std::vector<Level*> endLevels;
  std::vector<std::string> starts;
};

}  // namespace

TEST_F(TutorialTimelineControllerTest, ALevelWithoutATutorialEndsItAtOnce) {
  // The listed TellingTime items are for level 3, so the activity matches here but the level
  // number 5 does not.
  Events().RequestTutorial("TellingTime", level5);
  ASSERT_EQ(ends.size(), 1u);  // before the request returned
  EXPECT_EQ(ends[0], "TellingTime");
  EXPECT_EQ(endLevels[0], level5);
  EXPECT_TRUE(log->Contains("TutorialTimelineController OnTutorialRequest"));
  EXPECT_TRUE(log->Contains("Tutorial not found to TellingTime level 5"));
  EXPECT_FALSE(TutorialTimelineController::IsPlayingTutorial());
  EXPECT_TRUE(starts.empty());
}

TEST_F(TutorialTimelineControllerTest, TheFirstMatchPlaysAndEndsAfterItsDuration) {
  Events().RequestTutorial("TellingTime", level3);
  EXPECT_EQ(starts, std::vector<std::string>{"First"});
  EXPECT_TRUE(TutorialTimelineController::IsPlayingTutorial());
  EXPECT_EQ(director->playableAsset->name(), "First");
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  EXPECT_TRUE(log->Contains("Tutorial Duration 12.5"));
  EXPECT_EQ(Flying(), "Tutorial_TT_Transition");
  EXPECT_FALSE(mainCamera->isReverse);
  EXPECT_EQ(CameraFlights(), 1);
  // 12.4 seconds stop short of the 12.5 second duration and the next 0.2 carry it past, which
  // leaves a margin on both sides for the length of a frame.
  platform.RunSeconds(12.4f);
  EXPECT_TRUE(ends.empty());
  platform.RunSeconds(0.2f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(endLevels[0], level3);
  EXPECT_FALSE(TutorialTimelineController::IsPlayingTutorial());
  // The way back is the same transition flown in reverse, so the name stays and isReverse alone
  // tells the two apart.
  EXPECT_EQ(Flying(), "Tutorial_TT_Transition");
  EXPECT_TRUE(mainCamera->isReverse);
  EXPECT_DOUBLE_EQ(director->time, 12.5);  // halted on its last frame
}

TEST_F(TutorialTimelineControllerTest, OnlyTheTellingTimeTutorialMovesTheCameraIn) {
  Events().RequestTutorial("Balloon", level3);
  EXPECT_TRUE(ends.size() == 1u);  // Balloon has level 1 only
  // The number is read when a request comes in, so changing it on the level is enough for the
  // second request to match.
  level3->levelNumber = 1;
  Events().RequestTutorial("Balloon", level3);
  EXPECT_EQ(starts, std::vector<std::string>{"Balloon"});
  EXPECT_EQ(CameraFlights(), 0);
}

TEST_F(TutorialTimelineControllerTest, PauseThenRestartPlaysFromTheStartWithAFreshEnd) {
  Events().RequestTutorial("TellingTime", level3);
  platform.RunSeconds(5.f);
  Events().RequestTutorialPause("TellingTime", level3);
  EXPECT_EQ(director->state(), engine::PlayState::Paused);
  EXPECT_TRUE(TutorialTimelineController::IsPlayingTutorial());
  // 5 seconds played and 10 paused make 15, so an end timed without regard to the pause would fall
  // in here.
  platform.RunSeconds(10.f);
  EXPECT_TRUE(ends.empty());  // no end while paused
  Events().RequestTutorialRestart("TellingTime", level3);
  EXPECT_EQ(starts.size(), 2u);
  // A mere resume would go on from about 5 seconds instead of the start.
  EXPECT_LT(director->time, 0.1);
  // An end left over from the first run had 7.5 seconds to go and would fire within these 12.4.
  platform.RunSeconds(12.4f);
  EXPECT_TRUE(ends.empty());
  platform.RunSeconds(0.2f);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TutorialTimelineControllerTest, ASkipFoldsOnceWithoutASecondEnd) {
  Events().RequestTutorial("TellingTime", level3);
  const int before = CameraFlights();
  // The recorder hears this very event, which accounts for the single entry in ends; the
  // controller answers it by folding up and must not raise another.
  Events().EndTutorial("TellingTime", level3);  // the skip button
  EXPECT_FALSE(TutorialTimelineController::IsPlayingTutorial());
  EXPECT_EQ(CameraFlights(), before + 1);
  EXPECT_TRUE(mainCamera->isReverse);
  // Runs past the 12.5 seconds at which the tutorial would have ended by itself, so an end still
  // pending would add a second entry.
  platform.RunSeconds(13.f);
  EXPECT_EQ(ends.size(), 1u);  // only the skip's own
}

TEST_F(TutorialTimelineControllerTest, ASceneChangeEndsAPlayingTutorialOnce) {
  // With no tutorial playing, a scene change must not report an end.
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_TRUE(ends.empty());
  Events().RequestTutorial("TellingTime", level3);
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_EQ(ends.size(), 1u);
  platform.RunSeconds(13.f);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TutorialTimelineControllerTest, ANewRequestFoldsTheOldTutorialSilently) {
  Events().RequestTutorial("TellingTime", level3);
  // Both levels now match the same item, so the level passed with the end tells which request it
  // belongs to.
  level5->levelNumber = 3;
  Events().RequestTutorial("TellingTime", level5);
  EXPECT_EQ(starts.size(), 2u);
  EXPECT_TRUE(ends.empty());
  // Long enough for the ends of both requests, so a single entry shows that the first one was
  // dropped and not just late.
  platform.RunSeconds(12.6f);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(endLevels[0], level5);
}

TEST_F(TutorialTimelineControllerTest, DebugTutorialPlaysOneSecondLaterWithoutAnnouncement) {
  // No listed tutorial has level 9: the item is played as handed over, without a search by
  // activity and level.
  controller->DebugTutorial(Item("TellingTime", 9, 3.0, "Debug"));
  platform.RunSeconds(0.9f);
  // The delay is one second, so nothing plays at 0.9 and the timeline runs at 1.1.
  EXPECT_NE(director->state(), engine::PlayState::Playing);
  platform.RunSeconds(0.2f);
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  EXPECT_EQ(director->playableAsset->name(), "Debug");
  EXPECT_TRUE(starts.empty());
  // The flag stays false although the director is playing, so it cannot be used to ask whether a
  // timeline is running.
  EXPECT_FALSE(TutorialTimelineController::IsPlayingTutorial());
}
