// The real start-up, headless: from the first scene through the start-up screens and the global
// scene to the telling-time activity running free play, with the guide speaking, in a bounded
// number of frames.
#include <gtest/gtest.h>

#include <string>

#include "activities/activity_manager.h"
#include "activities/free_style_level.h"
#include "activities/telling_time_activity.h"
#include "content/content.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"

namespace {

class ContentStartup : public test_support::HeadlessGameTest {
 protected:
  ContentStartup() : HeadlessGameTest({.seed = 42}) { test_support::StartTheGame(); }

  bool SpokeClip(const std::string& clip) {
    return log->ContainsSubstring("AudioManager: PlaySfx, audio clip [" + clip + "]");
  }
};

}  // namespace

TEST_F(ContentStartup, ReachesFreePlayOfTheTellingTimeActivity) {
  // The start-up screens, five asynchronous loads, the curtains, the activity's request and
  // spawn at scene-ready, its start at the end of the landing and the level's.
  ASSERT_TRUE(platform.RunUntil(
      [] { return dynamic_cast<FreeStyleLevel*>(TellingTimeActivity::currentLevel()) != nullptr; },
      test_support::START_UP_FRAMES));

  for (const std::string& shared : SceneUtils::GetSharedSceneNames())
    EXPECT_TRUE(SceneUtils::IsSceneLoadedByName(shared)) << shared;
  EXPECT_EQ(SceneUtils::GetSharedSceneNames().size(), 3u);
  // The sequencer leaves the theatre active: what the rooms make at run time stays on its stage.
  ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), Scenes::Shared_Theatre);
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), Scenes::TellingTime);
  EXPECT_TRUE(GameStatus::GetInstance().GameStarted());
  // The game has started: the theatre shows its inside, and its outside is gone.
  platform.RunFrames(1);
  EXPECT_NE(world.Find("Stage"), nullptr);
  EXPECT_EQ(world.Find("Facade"), nullptr);

  ASSERT_TRUE(ActivityManager::Exists());
  EXPECT_EQ(ActivityManager::Instance()->NumActivities(), 1);
  TellingTimeActivity* activity = TellingTimeActivity::Instance();
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->ActivityTypeName(), "TellingTime");
  EXPECT_EQ(activity->GetLevelsList().size(), 18u);
  EXPECT_TRUE(log->Contains("<color=green>LogEvent: RequestActivity TellingTime</color>"));
  // The sequencer, not a direct load, started it.
  EXPECT_FALSE(log->Contains("No Scene transistion. Assuming direct load."));
  EXPECT_TRUE(log->ContainsSubstring("SceneTransitionManager: 8. Transition complete ["));
  // Lessons unlock one after another: a fresh profile has not unlocked them all.
  EXPECT_LT(PlayerStatus::GetInstance().GetUnlockedLevel("TellingTime"),
            TellingTimeActivity::TT_LEVELS_COUNT);
}

TEST_F(ContentStartup, TheFreePlayIntroIsSpokenThenThePressToStart) {
  // The level sets the clock up for a second, then the start screen shows and is played.
  ASSERT_TRUE(platform.RunUntil(
      [this] {
        return log->Contains(
            "<color=green>LogEvent: StartTutorial TellingTime for level: 0</color>");
      },
      test_support::START_UP_FRAMES + 60));
  ASSERT_TRUE(platform.RunUntil([this] { return SpokeClip("TTFreePlayIntro"); }, 30));
  EXPECT_TRUE(SpokeClip("StartLevel"));

  // The intro's end starts the first task. The intro was its tutorial, so the guide does not
  // speak the task; he asks the child to press Play, with his lips on the clip.
  ASSERT_TRUE(platform.RunUntil(
      [this] {
        return log->Contains("<color=green>LogEvent: EndTutorial TellingTime for level: 0</color>");
      },
      240));
  FreeStyleLevel* level = dynamic_cast<FreeStyleLevel*>(TellingTimeActivity::currentLevel());
  ASSERT_NE(level, nullptr);
  ASSERT_NE(level->CurrentTask(), nullptr);
  const auto instruction = level->CurrentTask()->GetInstructionAudio();
  for (const auto& clip : instruction)
    EXPECT_NE(clip, nullptr) << "a word of the instruction has no recording";
  EXPECT_TRUE(log->Contains("QueueTaskInstruction called. Instruction Clips [" +
                            std::to_string(instruction.size()) +
                            "] and idx [0]. Found Level? [True]"));
  ASSERT_TRUE(platform.RunUntil(
      [this] { return log->Contains("CharAnimManager: Playing spoken audio [PressPlayToStart]"); },
      120));
  EXPECT_TRUE(log->Contains("PlayExplanation AudioClip[] called. Instruction Clips [1]"));
  EXPECT_FALSE(log->ContainsSubstring("Playing spoken audio [" + instruction.front()->name()));

  // Nothing on the way there went wrong but the camera flight the landing asks for without
  // having chosen one.
  for (const engine::LogRecord& r : log->Records())
    if (r.text != test_support::LANDING_CAMERA_ERROR) {
      EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
    }
}

TEST_F(ContentStartup, AQuitAfterTheStartUpTearsTheActivityDownOnce) {
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  platform.RunSeconds(2.f);
  platform.Quit();
  EXPECT_EQ(GameStatus::GetInstance().CurrentState(), GameStatus::State::FINISHED);
  engine::SceneManager::UnloadScene(Scenes::TellingTime);
  platform.RunFrames(2);
  EXPECT_EQ(log->Count("Activity Destroyed [TellingTimeActivity (Clone)]"), 1);
  EXPECT_EQ(ActivityManager::Instance()->NumActivities(), 0);
  EXPECT_EQ(TellingTimeActivity::currentLevel(), nullptr);
}
