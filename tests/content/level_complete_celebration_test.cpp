// The room's level-complete celebration, headless in the real room from the real start-up: the
// first completion of lesson 1 walks the guide home, cheers, flies the camera, pays once, stores
// the stars and shows "Level 2 Unlocked!"; Next then starts lesson 2. Its level buttons stand on
// screen and take taps.
#include "content/level_complete_celebration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "content/content.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "core/scenes.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/content/lesson_loop_support.h"
#include "tests/support/headless_game.h"
#include "ui/audience_controller.h"
#include "ui/level_complete_ui.h"
#include "ui/move_element_in.h"

namespace {

class ContentLevelCompleteCelebration : public test_support::HeadlessGameTest {
 protected:
  ContentLevelCompleteCelebration() : HeadlessGameTest({.seed = 42}) {
    test_support::StartTheGame();
    paymentsHandler =
        EventManager::PlayerEvents().AddCoinsEvent.Add([this](int c) { payments.push_back(c); });
  }
  // The world's teardown still pays what the celebration owes: it must find no handler by then.
  ~ContentLevelCompleteCelebration() override {
    EventManager::PlayerEvents().AddCoinsEvent.Remove(paymentsHandler);
  }
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const engine::LogRecord& r : log->Records())
      if (r.level == engine::LogLevel::Error && r.text != test_support::LANDING_CAMERA_ERROR)
        out.push_back(r.text);
    return out;
  }

  // Every payment of the test's world.
  std::vector<int> payments;
  HubHandlerId paymentsHandler{};
};

TEST_F(ContentLevelCompleteCelebration, LessonOnesFirstCompletionUnlocksLessonTwoAndPaysOnce) {
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  LevelCompleteUI* ui = LevelCompleteUI::GetInstance();
  ASSERT_NE(ui, nullptr);
  EventManager::ActivityEvents().LevelSelected(LevelItem{1});
  TellingTimeLevel* lesson = TellingTimeActivity::currentLevel();
  ASSERT_NE(lesson, nullptr);
  ASSERT_EQ(lesson->levelNumber, 1);
  engine::Ref<TellingTimeLevel> lessonRef(lesson);
  // Its start screen, whose Play would otherwise start the activity afresh, and its tutorial.
  ASSERT_TRUE(platform.RunUntil([&] { return lessonRef && lessonRef->CurrentTask(); }, 30 * 14));
  payments.clear();
  const int coinsBefore = PlayerStatus::GetInstance().Coins();

  lesson->LevelCompleted();
  EXPECT_TRUE(ui->unlockedNewLevel);

  // He walks home, the audience cheers and the camera flies its celebration.
  bool cheered = false;
  bool flew = false;
  const CMCamera* camera = CameraManager::GetCamera("Main Camera");
  ASSERT_NE(camera, nullptr);
  const engine::Vector3 rest = camera->transform()->position();
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        cheered = cheered ||
                  (AudienceController::Exists() && AudienceController::Instance()->areKidsEnabled);
        flew = flew || (camera->transform()->position() - rest).magnitude() > 1.f;
        return ui->isShowingCompleteUI;
      },
      30 * 30));
  EXPECT_TRUE(cheered);
  EXPECT_TRUE(flew);
  EXPECT_EQ(ui->rewardText->text, "+50");
  EXPECT_TRUE(payments.empty());

  ASSERT_TRUE(platform.RunUntil([&] { return ui->isShowingUnlockUI; }, 30 * 5));
  EXPECT_EQ(ui->levelText->text, "Level 2 Unlocked!");
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        for (const auto& b : ui->levelCompleteButtons)
          if (b->CurentTransitionState() != TransitionElement::ETransitionState::IN) return false;
        return true;
      },
      30 * 6));
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), coinsBefore + 50);
  EXPECT_EQ(PlayerStatus::GetInstance().GetUnlockedLevel("TellingTime"), 2);
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl1_Stars", 0), 3);

  ui->OnNextLevelPressed();
  platform.RunFrames(2);
  ASSERT_NE(TellingTimeActivity::currentLevel(), nullptr);
  EXPECT_EQ(TellingTimeActivity::currentLevel()->levelNumber, 2);
  platform.RunSeconds(5.f);
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The level buttons stand where a child can tap them: Replay plays the completed lesson again,
// Next goes on to the one it unlocked.
TEST(ContentLevelCompleteCelebrationButtons, TakeTheChildsTaps) {
  struct Case {
    const char* button;
    int runsAfterwards;
  };
  for (const Case& c : {Case{"ReplayButton", 1}, Case{"NextButton", 2}}) {
    SCOPED_TRACE(c.button);
    test_support::HeadlessGame game({.seed = 42});
    auto& [world, platform, log] = game;
    test_support::StartTheGame();
    ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                  test_support::START_UP_FRAMES));
    EventManager::ActivityEvents().LevelSelected(LevelItem{1});
    engine::Ref<TellingTimeLevel> lesson(TellingTimeActivity::currentLevel());
    ASSERT_TRUE(platform.RunUntil([&] { return lesson && lesson->CurrentTask(); }, 30 * 14));
    lesson->LevelCompleted();
    LevelCompleteUI* ui = LevelCompleteUI::GetInstance();
    ASSERT_NE(ui, nullptr);
    MoveElementIn* button = nullptr;
    for (const auto& b : ui->levelCompleteButtons)
      if (b->gameObject()->name() == c.button) button = b.get();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(platform.RunUntil(
        [&] { return button->CurentTransitionState() == TransitionElement::ETransitionState::IN; },
        30 * 40));

    const engine::Vector2 at = button->GetComponent<engine::UIElement>()->screenRect().center();
    ASSERT_TRUE(lesson_loop::IsOnScreen(at)) << at.x << ", " << at.y;
    platform.input().Press(platform.nextFrame(), at);
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(3);
    TellingTimeLevel* running = TellingTimeActivity::currentLevel();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->levelNumber, c.runsAfterwards);
    EXPECT_FALSE(lesson);  // a new run, whichever lesson
  }
}

}  // namespace
