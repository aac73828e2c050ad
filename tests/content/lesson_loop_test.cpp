// The level-complete loop of the real game, end to end and headless, driven by scripted touches
// alone: from an empty profile on a store file, the start-up, press-to-start, lesson 1's tutorial,
// every task answered by turning the room's clock, the celebration, the level menu, lesson 2, and
// the profile read back from the file after the quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "content/telling_time_hud.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/preferences.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/content/lesson_loop_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/store_files.h"
#include "ui/audience_controller.h"
#include "ui/level_complete_ui.h"
#include "ui/menu_manager.h"
#include "ui/move_element_in.h"
#include "ui/telling_time_hud.h"
#include "ui/tutorial_mode_layer.h"

namespace {

using namespace TellingTimeHudLayout;
using lesson_loop::State;

using lesson_loop::ReadBack;
using lesson_loop::RunningLevel;
using lesson_loop::StoredProfile;
using lesson_loop::UseStoreFile;

TEST(LessonLoop, FromAnEmptyProfileLessonOneIsPlayedByTouchAndItsProgressIsStored) {
  store_files::TempDir dir;
  const std::string path = dir / "profile.db";
  ASSERT_TRUE(UseStoreFile(path));
  std::vector<int> payments;  // the completions' coins; outlives the game, whose end may pay
  auto game = std::make_unique<test_support::HeadlessGame>(
      test_support::HeadlessGameOptions{.seed = 42, .keepPreferences = true});
  engine::HeadlessPlatform& platform = game->platform;
  engine::CaptureSink& log = *game->log;
  const HubHandlerId paymentsId =
      EventManager::PlayerEvents().AddCoinsEvent.Add([&](int c) { payments.push_back(c); });

  // The start-up lands in free play, whose intro brings press-to-start in.
  test_support::StartTheGame();
  ASSERT_TRUE(platform.RunUntil([] { return RunningLevel() == 0; }, test_support::START_UP_FRAMES));
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), 0);
  EXPECT_EQ(PlayerStatus::GetInstance().GetUnlockedLevel("TellingTime"), 1);
  ASSERT_TRUE(platform.RunUntil(
      [] { return LevelPressToStartTT::Exists() && LevelPressToStartTT::Instance()->IsFullyIn(); },
      30 * 40));
  lesson_loop::Tap(platform, {PRESS_TO_START_X, PRESS_TO_START_Y});
  ASSERT_EQ(RunningLevel(), 1);
  engine::Ref<TellingTimeLevel> lesson(TellingTimeActivity::currentLevel());

  // Its tutorial dims the room (the vignette, the music and effects) until it ends.
  TutorialModeLayer* layer = MenuManager::Instance()->GetMenu<TutorialModeLayer>();
  ASSERT_NE(layer, nullptr);
  AudioManager* audio = AudioManager::Instance();
  const auto background = [audio] { return audio->GetMixerGroupCurrentVolume("Background"); };
  ASSERT_TRUE(platform.RunUntil([&] { return layer->IsDimming(); }, 30 * 14));
  float dimmed = 0.f, vignette = 0.f;
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        if (!layer->IsDimming()) return true;
        dimmed = background();
        vignette = std::max(vignette, layer->vignetteGroup->alpha);
        return false;
      },
      30 * 60));
  platform.RunSeconds(1.5f);  // the groups fade back
  EXPECT_LT(dimmed, background() - 3.f);
  EXPECT_GT(vignette, 0.5f);
  EXPECT_EQ(layer->vignetteGroup->alpha, 0.f);

  // Every task answered right by turning the hour hand.
  LevelCompleteUI* ui = LevelCompleteUI::GetInstance();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(lesson);
  const int tasks = lesson->TotalLevelTasks();
  EXPECT_EQ(lesson_loop::PlayToCompletion(platform, lesson), tasks);
  const int taskCoins = PlayerStatus::GetInstance().Coins();
  EXPECT_GE(taskCoins, tasks * 10);  // each task's coins, some multiplied by the streak
  EXPECT_TRUE(payments.empty());
  EXPECT_TRUE(ui->unlockedNewLevel);

  // The celebration: the guide walks home, the camera flies; the audience stays away, since it
  // switches itself off in a game without the first-start intro.
  AudienceController* audience =
      AudienceController::Exists() ? AudienceController::Instance() : nullptr;
  ASSERT_NE(audience, nullptr);
  TellingTimeHud* hud = MenuManager::Instance()->GetMenu<TellingTimeHud>();
  ASSERT_NE(hud, nullptr);
  const CMCamera* camera = CameraManager::GetCamera("Main Camera");
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 rest = camera->transform()->position();
  bool flew = false, spectatorSeen = false;
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        flew = flew || (camera->transform()->position() - rest).magnitude() > 1.f;
        spectatorSeen = spectatorSeen || audience->gameObject()->activeInHierarchy();
        for (const auto& kid : audience->kidsInstances)
          spectatorSeen = spectatorSeen || (kid && kid->activeInHierarchy());
        return ui->isShowingCompleteUI;
      },
      30 * 30));
  EXPECT_TRUE(log.Contains("CharacterMovementManager.MoveCharacterToDefaultPosition"));
  engine::World& world = game->world;
  ASSERT_NE(world.Find("Quorin"), nullptr);
  ASSERT_NE(world.Find("CharacterDefaultPosition"), nullptr);
  EXPECT_LT((world.Find("Quorin")->transform()->position() -
             world.Find("CharacterDefaultPosition")->transform()->position())
                .magnitude(),
            0.1f);
  EXPECT_TRUE(flew);
  EXPECT_FALSE(spectatorSeen);
  EXPECT_EQ(ui->rewardText->text, "+50");
  EXPECT_TRUE(payments.empty());  // the completion's coins come later

  // "Level 2 Unlocked!", the completion's coins once, then the level buttons and the HUD's
  // level-select button come in.
  ASSERT_TRUE(platform.RunUntil([&] { return ui->isShowingUnlockUI; }, 30 * 5));
  EXPECT_EQ(ui->levelText->text, "Level 2 Unlocked!");
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        for (const auto& b : ui->levelCompleteButtons)
          if (b->CurentTransitionState() != State::IN) return false;
        return true;
      },
      30 * 6));
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), taskCoins + 50);
  for (const auto& b : ui->levelCompleteButtons)
    EXPECT_TRUE(lesson_loop::IsOnScreen(lesson_loop::CentreOf(b.get()))) << b->gameObject()->name();
  ASSERT_TRUE(lesson_loop::RunUntilIn(platform, hud->levelSelectButton.get(), 30 * 2));

  // The level menu: lesson 2 unlocked, lesson 1 with its three stars; lesson 2's tile starts it.
  lesson_loop::Tap(platform, {LEVEL_SELECT_X, LEVEL_SELECT_Y});
  platform.RunSeconds(0.5f);
  LevelMenuItem* one = lesson_loop::Tile(1);
  LevelMenuItem* two = lesson_loop::Tile(2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_FALSE(two->item.locked);
  EXPECT_FALSE(two->lockImage->gameObject()->activeSelf());
  EXPECT_EQ(lesson_loop::FilledStars(one), 3);
  EXPECT_EQ(lesson_loop::FilledStars(two), 0);
  EXPECT_TRUE(lesson_loop::Tile(3)->item.locked);
  lesson_loop::Tap(platform, lesson_loop::TileCell(2));
  ASSERT_EQ(RunningLevel(), 2);
  EXPECT_FALSE(ui->isShowingUnlockUI);
  platform.RunSeconds(5.f);
  EXPECT_EQ(RunningLevel(), 2);
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(lesson_loop::Errors(log, test_support::LANDING_CAMERA_ERROR),
            std::vector<std::string>{});

  // Quit, as the platform quits, and read the profile back from the file.
  const int coins = PlayerStatus::GetInstance().Coins();
  EventManager::PlayerEvents().AddCoinsEvent.Remove(paymentsId);
  platform.Quit();
  game.reset();
  const StoredProfile stored = ReadBack(path);
  EXPECT_EQ(stored.coins, coins);
  EXPECT_EQ(stored.unlocked, 2);
  EXPECT_EQ(stored.lessonOneStars, 3);
  EXPECT_EQ(stored.lastPlayed, 2);
}

}  // namespace

namespace {

// Lesson 1 after the real start-up on a store file, its tasks answered by touch; the game quits
// while the room's celebration still owes the completion's coins: on the guide's way home, or with
// the reward panel up (the payment comes 4 s after it shows).
TEST(LessonLoop, AQuitBeforeTheCelebrationPaysStillStoresTheCompletionsCoins) {
  struct Case {
    const char* when;
    bool withRewardPanel;
    float after;  // seconds after the completion, or after the panel shows
  };
  for (const Case& c :
       {Case{"on the way home", false, 0.2f}, Case{"with the reward panel", true, 2.f}}) {
    SCOPED_TRACE(c.when);
    store_files::TempDir dir;
    const std::string path = dir / "profile.db";
    ASSERT_TRUE(UseStoreFile(path));
    std::vector<int> payments;  // the completions' coins, the game's end included
    auto game = std::make_unique<test_support::HeadlessGame>(
        test_support::HeadlessGameOptions{.seed = 7, .keepPreferences = true});
    engine::HeadlessPlatform& platform = game->platform;
    EventManager::PlayerEvents().AddCoinsEvent.Add([&](int coins) { payments.push_back(coins); });
    test_support::StartTheGame();
    engine::Ref<TellingTimeLevel> lesson = lesson_loop::StartTheFirstLessonByTouch(platform);
    ASSERT_EQ(RunningLevel(), 1);
    ASSERT_GT(lesson_loop::PlayToCompletion(platform, lesson), 0);
    LevelCompleteUI* ui = LevelCompleteUI::GetInstance();
    ASSERT_NE(ui, nullptr);
    if (c.withRewardPanel) {
      ASSERT_TRUE(platform.RunUntil([&] { return ui->isShowingCompleteUI; }, 30 * 30));
    }
    platform.RunSeconds(c.after);
    EXPECT_EQ(ui->isShowingCompleteUI, c.withRewardPanel);
    ASSERT_TRUE(ui->owed().coinsOwed);
    const int owed = PlayerStatus::GetInstance().Coins() + 50;

    // The quit's sync point puts the coins on disk; the game's end has nothing left to pay.
    platform.Quit();
    EXPECT_FALSE(ui->owed().coinsOwed);
    EXPECT_EQ(PlayerStatus::GetInstance().Coins(), owed);
    EXPECT_EQ(store_files::QueryFileAlone(
                  path, "SELECT value FROM preferences WHERE key = 'PlayerCoins'"),
              std::to_string(owed));
    game.reset();
    EXPECT_EQ(payments, std::vector<int>{50});
    const StoredProfile stored = ReadBack(path);
    EXPECT_EQ(stored.coins, owed);
    EXPECT_EQ(stored.unlocked, 2);
    EXPECT_EQ(stored.lessonOneStars, 3);
  }
}

}  // namespace
