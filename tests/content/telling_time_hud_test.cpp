// The telling-time room's interface in the real game: the press-to-start button starts the first
// lesson, and the lesson's tutorial dims the room until it ends.
#include "content/telling_time_hud.h"

#include <gtest/gtest.h>

#include "activities/level_menu_list.h"
#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "presentation/audio_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"
#include "ui/menu_manager.h"
#include "ui/telling_time_hud.h"
#include "ui/transition_element.h"
#include "ui/tutorial_mode_layer.h"

namespace {

using namespace TellingTimeHudLayout;

int RunningLevel() {
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  return level ? level->levelNumber : -1;
}

TEST(TellingTimeHud, ThePressToStartButtonStartsTheFirstLessonAndItsTutorialDimsTheRoom) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  test_support::StartTheGame();
  ASSERT_TRUE(platform.RunUntil([] { return RunningLevel() == 0; }, test_support::START_UP_FRAMES));
  // The free play's intro brings the button in.
  ASSERT_TRUE(platform.RunUntil(
      [] { return LevelPressToStartTT::Exists() && LevelPressToStartTT::Instance()->IsFullyIn(); },
      30 * 40));
  LevelMenuList* list = LevelMenuList::GetInstance();
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->viewportContent->transform()->childCount(), 18);

  const float background = AudioManager::Instance()->GetMixerGroupCurrentVolume("Background");
  platform.input().Press(platform.nextFrame(), {PRESS_TO_START_X, PRESS_TO_START_Y});
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunFrames(2);
  EXPECT_EQ(log->Count("Start Game pressed"), 1);
  EXPECT_EQ(RunningLevel(), 1);
  EXPECT_EQ(PlayerStatus::GetInstance().GetPreviousPlayedLevel("TellingTime"), 1);

  TutorialModeLayer* layer = MenuManager::Instance()->GetMenu<TutorialModeLayer>();
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(platform.RunUntil([&] { return layer->IsDimming(); }, 30 * 14));
  EXPECT_LT(AudioManager::Instance()->GetMixerGroupCurrentVolume("Background"), background);
  ASSERT_TRUE(platform.RunUntil([&] { return !layer->IsDimming(); }, 30 * 60));
  EXPECT_FLOAT_EQ(AudioManager::Instance()->GetMixerGroupCurrentVolume("Background"), background);

  // After the tutorial the level-select switch comes in and opens the list: lesson 2's tile (the
  // third in the grid) is still locked, lesson 1's starts that lesson again.
  auto tap = [&](engine::Vector2 at) {
    platform.input().Press(platform.nextFrame(), at);
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  };
  TellingTimeHud* hud = MenuManager::Instance()->GetMenu<TellingTimeHud>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        return hud->levelSelectButton->CurentTransitionState() ==
               TransitionElement::ETransitionState::IN;
      },
      30 * 3));
  tap({LEVEL_SELECT_X, LEVEL_SELECT_Y});
  platform.RunSeconds(0.5f);
  const float row = TILES_TOP - TILE_SIZE / 2;
  tap({TILES_LEFT + 2 * TILE_SIZE + TILE_SIZE / 2, row});
  EXPECT_TRUE(log->Contains("Level item 2 LOCKED "));
  engine::Ref<TellingTimeLevel> first(TellingTimeActivity::currentLevel());
  tap({TILES_LEFT + TILE_SIZE + TILE_SIZE / 2, row});
  EXPECT_EQ(log->Count("<color=green>LogEvent: LevelSelected 1</color>"), 2);
  EXPECT_EQ(RunningLevel(), 1);
  EXPECT_FALSE(first);  // a new run of the lesson
}

}  // namespace
