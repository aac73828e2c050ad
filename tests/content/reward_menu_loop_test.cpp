// The level-complete reward menu's loop in the real game, driven by scripted touches. No shipped
// room holds the menu yet, so the telling-time room is built here as a room holding it would be:
// the room's own celebration gives way (one celebration per scene) and the menu stands at the
// screen's centre with its caption, stars, amount, slide-to-collect control and level buttons,
// beside a drag input module and the camera's celebration pose for the room.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/telling_time_level.h"
#include "content/scene_builders.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui_drag.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"
#include "presentation/cm_object.h"
#include "tests/content/game_start_support.h"
#include "tests/content/lesson_loop_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/store_files.h"
#include "ui/collect_slider.h"
#include "ui/fade_in.h"
#include "ui/level_complete_menu.h"
#include "ui/level_complete_star.h"
#include "ui/level_complete_ui.h"
#include "ui/menu_manager.h"
#include "ui/move_element_in.h"
#include "ui/scale_in.h"

namespace {

using lesson_loop::RunningLevel;
using lesson_loop::State;

// --- The room holding the reward menu

engine::GameObject* Child(engine::Transform* parent, const char* name, engine::Vector3 at = {}) {
  engine::GameObject* go = engine::CreateGameObject(name, parent);
  // Set after parenting, so the position is relative to the parent; with a null parent the object
  // is a root and the position is the world's.
  go->transform()->SetLocalPosition(at);
  return go;
}

engine::Label* Text(engine::Transform* parent, const char* name, engine::Vector3 at) {
  auto* label = Child(parent, name, at)->AddComponent<engine::Label>();
  // A label lying over a control would otherwise take the touch meant for it.
  label->raycastTarget = false;
  return label;
}

MoveElementIn* Sliding(engine::Transform* parent, const char* name, engine::Vector3 in,
                       engine::Vector3 out, engine::Vector2 size) {
  engine::GameObject* go = Child(parent, name, in);
  go->AddComponent<engine::Image>()->size = size;
  auto* move = go->AddComponent<MoveElementIn>();
  move->inPosition = in;
  move->outPosition = out;
  move->transitionTimeIn = 0.5f;
  move->transitionTimeOut = 0.3f;
  // Comes after both positions are set: the object was created at its in position and must start
  // at the out one, to wait there until it is called in.
  move->SetToOutPosition();
  return move;
}

LevelCompleteStar* Star(engine::Transform* panel, const char* name, float x, float y) {
  engine::GameObject* go = Child(panel, name, {x, y, 0.f});
  auto* star = go->AddComponent<LevelCompleteStar>();
  auto* fill = Child(go->transform(), "Fill")->AddComponent<engine::Image>();
  fill->raycastTarget = false;
  // Starts empty, so that Shown counts the star only once the game has filled it.
  fill->fillAmount = 0.f;
  star->fillImage = engine::Ref<engine::Image>(fill);
  return star;
}

// The control slides up below the panel; only its handle takes a touch.
CollectSlider* AddCollectSlider(engine::Transform* menu) {
  // Offsets are from the menu, which stands at y 540: in is 540 - 250 = 290, out is 540 - 900 =
  // -360, below the screen's bottom edge.
  MoveElementIn* move =
      Sliding(menu, "CollectSlider", {0.f, -250.f, 0.f}, {0.f, -900.f, 0.f}, {500.f, 120.f});
  move->GetComponent<engine::Image>()->raycastTarget = false;
  auto* slider = move->gameObject()->AddComponent<CollectSlider>();
  engine::GameObject* maskGo = Child(move->transform(), "TextMask");
  auto* mask = maskGo->AddComponent<engine::UIElement>();
  mask->size = {320.f, 60.f};
  mask->raycastTarget = false;
  auto* maskMove = maskGo->AddComponent<MoveElementIn>();
  engine::GameObject* handleGo = Child(move->transform(), "Handle");
  auto* handle = handleGo->AddComponent<engine::Image>();
  handle->size = {100.f, 100.f};
  // Drags on the handle go straight to the slider's own handler. They come from the drag input
  // module that BuildRoomWithRewardMenu adds to the room.
  handleGo->AddComponent<engine::DragEventTrigger>()->onDrag.Add(
      slider, &CollectSlider::OnCollectSliderDragged);
  slider->collectSliderTransition = engine::Ref<TransitionElement>(move);
  slider->collectSliderTextMaskTransition = engine::Ref<TransitionElement>(maskMove);
  slider->collectSliderTrans = engine::Ref<engine::UIElement>(handle);
  slider->sliderTextMaskTrans = engine::Ref<engine::UIElement>(mask);
  return slider;
}

void AddRewardMenu(engine::Transform* room) {
  engine::GameObject* go = Child(room, "LevelCompleteMenu", {960.f, 540.f, 0.f});
  // Kept inactive while it is put together, so that no component wakes before its references are
  // set; the last line of this function activates the finished menu.
  go->SetActive(false);
  auto* menu = go->AddComponent<LevelCompleteMenu>();

  engine::GameObject* caption = Child(go->transform(), "Caption", {0.f, 380.f, 0.f});
  auto* scale = caption->AddComponent<ScaleIn>();
  scale->transitionTimeIn = 0.4f;
  engine::Label* captionText = Text(caption->transform(), "CaptionText", {});
  captionText->text = "Level Complete!";
  auto* fade = captionText->gameObject()->AddComponent<FadeIn>();
  menu->completeTextScaleTransition = engine::Ref<TransitionElement>(scale);
  menu->completeTextFadeTransition = engine::Ref<TransitionElement>(fade);

  // The panel moves with the menu: the stars above the amount.
  engine::GameObject* panel = Child(go->transform(), "RewardPanel");
  auto* panelIn = panel->AddComponent<ScaleIn>();
  panelIn->DoTransitionWithParentMenu = true;
  panelIn->transitionTimeIn = 0.5f;
  panelIn->transitionTimeOut = 0.3f;
  menu->star1Fill = engine::Ref<LevelCompleteStar>(Star(panel->transform(), "Star1", -120, 180));
  menu->star2Fill = engine::Ref<LevelCompleteStar>(Star(panel->transform(), "Star2", 0, 210));
  menu->star3Fill = engine::Ref<LevelCompleteStar>(Star(panel->transform(), "Star3", 120, 180));
  menu->synaptocoinAmount =
      engine::Ref<engine::Label>(Text(panel->transform(), "Amount", {0.f, 40.f, 0.f}));

  menu->collectSlider = engine::Ref<CollectSlider>(AddCollectSlider(go->transform()));
  // The two buttons share a height and stand 320 apart, centre to centre. Each is 220 wide, which
  // leaves a gap of 100, so a tap on one cannot land on the other.
  MoveElementIn* replay = Sliding(go->transform(), "ReplayButton", {-160.f, -420.f, 0.f},
                                  {-160.f, -900.f, 0.f}, {220.f, 120.f});
  replay->gameObject()->AddComponent<engine::Button>()->onClick.Add(
      menu, &LevelCompleteMenu::OnReplayLevelPressed);
  MoveElementIn* next = Sliding(go->transform(), "NextButton", {160.f, -420.f, 0.f},
                                {160.f, -900.f, 0.f}, {220.f, 120.f});
  next->gameObject()->AddComponent<engine::Button>()->onClick.Add(
      menu, &LevelCompleteMenu::OnNextLevelPressed);
  menu->replayBtnTransition = engine::Ref<TransitionElement>(replay);
  menu->nextBtnTransition = engine::Ref<TransitionElement>(next);
  go->SetActive(true);
}

void BuildRoomWithRewardMenu(engine::Scene& scene) {
  BuildTellingTimeScene(scene);
  // Not woken yet, so it never claims the scene nor listens.
  engine::GameObject* celebration = engine::World::Get().Find("LevelCompleteUI");
  if (celebration) {
    celebration->SetActive(false);
    // Destroyed at once rather than at the end of a frame, so it is gone before the scene's
    // objects wake. Start checks the result: LevelCompleteUI::GetInstance() must be null.
    engine::World::Get().DestroyImmediate(celebration);
  }
  engine::GameObject* room = engine::World::Get().Find("TellingTimeRoom");
  // Without the room object the menu becomes a root of its own.
  AddRewardMenu(room ? room->transform() : nullptr);
  engine::CreateGameObject("RewardMenuDragInput")->AddComponent<engine::DragInputModule>();
  Child(nullptr, "LevelCompletePosition_TellingTime", {-2.5f, -0.8f, -7.f})
      ->AddComponent<CMPosition>();
}

// --- The loop

// The real start-up with the room above, lesson 1 started by press-to-start and answered by touch,
// until the menu's slide-to-collect control waits for the child.
class RewardMenuLoop : public ::testing::Test {
 protected:
  // `storePath`: a store file to play on; empty for a fresh memory store.
  void Start(const std::string& storePath = "") {
    // The store must be chosen before the game is built on it, and the game must then keep the
    // preferences it finds there. With no path, keepPreferences is false.
    if (!storePath.empty()) {
      ASSERT_TRUE(lesson_loop::UseStoreFile(storePath));
    }
    game = std::make_unique<test_support::HeadlessGame>(
        test_support::HeadlessGameOptions{.seed = 42, .keepPreferences = !storePath.empty()});
    // Listens before the start-up, so that no payment on the way to the menu goes unrecorded.
    EventManager::PlayerEvents().AddCoinsEvent.Add([this](int c) { payments.push_back(c); });
    test_support::StartTheGame();
    // Registers the room's name again, after the start-up call and before the first lesson is
    // started, so that the load of the room finds this builder.
    engine::SceneManager::RegisterScene(Scenes::TellingTime, BuildRoomWithRewardMenu);
    engine::HeadlessPlatform& platform = game->platform;
    lesson = lesson_loop::StartTheFirstLessonByTouch(platform);
    ASSERT_EQ(RunningLevel(), 1);
    menu = MenuManager::Instance()->GetMenu<LevelCompleteMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->IsPassive());
    // Shows that the replaced room is the one running: the usual celebration would have claimed
    // the scene.
    ASSERT_EQ(LevelCompleteUI::GetInstance(), nullptr);
    slider = menu->collectSlider.get();
    ASSERT_GT(lesson_loop::PlayToCompletion(platform, lesson), 0);
    // Read after the tasks are answered and before the reward is paid, so the tests can expect
    // exactly 50 on top of it.
    taskCoins = PlayerStatus::GetInstance().Coins();
    // A fatal failure in here leaves only Start, not the test, which is why the tests wrap the
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(platform.RunUntil([this] { return slider->isWaitingForCollectSlider; }, 30 * 30));
  }
  // Grabs the handle and slides it to the right end; answers the game time of the collection.
  double SlideToCollect() {
    engine::HeadlessPlatform& platform = game->platform;
    const engine::Vector2 from = lesson_loop::CentreOf(slider->collectSliderTrans.get());
    EXPECT_TRUE(lesson_loop::IsOnScreen(from));
    // The touch is scripted ahead by frame number: press on f, eight moves of 30 on f+1 to f+8,
    // release on f+9. The finger ends 240 to the right of where it began.
    const uint64_t f = platform.nextFrame();
    platform.input().Press(f, from);
    for (int i = 1; i <= 8; ++i) platform.input().MoveTo(f + i, {from.x + 30.f * i, from.y});
    platform.input().Release(f + 9);
    double collected = -1;
    platform.RunUntil(
        [&] {
          // Keeps the time of the first frame on which the stars are no longer owed. It stays -1
          // if the slide collects nothing, so callers check for a result of at least 0.
          if (collected < 0 && !menu->owed().starsOwed) collected = engine::Time::timeAsDouble();
          // Runs on past the release even when the collection came earlier, so no part of the
          // scripted touch is left over for the caller's next steps. The limit of 30 frames leaves
          // ample room for it.
          return platform.nextFrame() > f + 10;
        },
        30);
    return collected;
  }
  int Shown(const LevelCompleteStar* star) const {
    // A star that is missing, has no image or is only partly filled counts as 0, so a sum of 3
    // means three full stars.
    return star && star->fillImage && star->fillImage->fillAmount >= 1.f ? 1 : 0;
  }

  std::vector<int> payments;  // the completions' coins; outlives the game, whose end may pay
  std::unique_ptr<test_support::HeadlessGame> game;
  engine::Ref<TellingTimeLevel> lesson;
  // This and the slider point into the game's world, so neither may be used after game is reset.
  LevelCompleteMenu* menu = nullptr;
  CollectSlider* slider = nullptr;
  int taskCoins = 0;
};

TEST_F(RewardMenuLoop, TheRewardIsCollectedBySlidingPaidOnceAtThreeSecondsAndNextStartsLessonTwo) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::HeadlessPlatform& platform = game->platform;
  EXPECT_EQ(
      Shown(menu->star1Fill.get()) + Shown(menu->star2Fill.get()) + Shown(menu->star3Fill.get()),
      3);
  EXPECT_EQ(menu->synaptocoinAmount->text, "50");
  EXPECT_TRUE(payments.empty());
  // The unlock is already stored while the control still waits; the stars and the coins are not
  // given until the slide.
  EXPECT_EQ(PlayerStatus::GetInstance().GetUnlockedLevel("TellingTime"), 2);

  const double collected = SlideToCollect();
  ASSERT_GE(collected, 0.0);
  EXPECT_FALSE(slider->isWaitingForCollectSlider);
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl1_Stars", 0), 3);
  // Collecting stores the stars at once but only starts the wait for the coins.
  EXPECT_TRUE(payments.empty());

  // The coins, 3 s of game time after the slide, once.
  double paidAt = -1;
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        // The time is read inside the condition, on the very frame the payment is first seen.
        if (!payments.empty()) paidAt = engine::Time::timeAsDouble();
        return !payments.empty();
      },
      30 * 5));
  // Both times are sampled once a frame, so their difference can be a frame off. One and a half
  // steps allow for that: with a step of 0.02 s, 0.03 s either way.
  EXPECT_NEAR(paidAt - collected, LevelCompleteMenu::ADD_COINS_DELAY, platform.step() * 1.5);
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), taskCoins + 50);

  // Next, once the coin feed has ended, starts lesson 2.
  ASSERT_TRUE(lesson_loop::RunUntilIn(platform, menu->nextBtnTransition.get(), 30 * 15));
  // Measured only after the button has come in; before that its centre is still on the move or off
  // the screen.
  const engine::Vector2 next = lesson_loop::CentreOf(menu->nextBtnTransition.get());
  ASSERT_TRUE(lesson_loop::IsOnScreen(next));
  lesson_loop::Tap(platform, next);
  EXPECT_EQ(RunningLevel(), 2);
  // Longer than the 3 s delay, so a second payment still pending from lesson 1 would show up in
  // the list below.
  platform.RunSeconds(5.f);
  EXPECT_EQ(RunningLevel(), 2);
  EXPECT_FALSE(menu->gameObject()->activeSelf());
  EXPECT_EQ(payments, std::vector<int>{50});
  EXPECT_EQ(lesson_loop::Errors(*game->log, test_support::LANDING_CAMERA_ERROR),
            std::vector<std::string>{});
  // The guide has the move the coin feed asks of him.
  EXPECT_FALSE(game->log->ContainsSubstring("Animator: Unable to find state"));
}

TEST_F(RewardMenuLoop, AQuitBeforeTheCollectedCoinsArePaidStillStoresThem) {
  store_files::TempDir dir;
  const std::string path = dir / "profile.db";
  ASSERT_NO_FATAL_FAILURE(Start(path));
  ASSERT_GE(SlideToCollect(), 0.0);
  // One second is well inside the 3 s delay, so the coins are collected but still owed when the
  // game quits.
  game->platform.RunSeconds(1.f);
  ASSERT_TRUE(payments.empty());

  game->platform.Quit();
  EXPECT_EQ(payments, std::vector<int>{50});
  // Read from the file while the game object still exists: the quit itself must have written the
  // coins, not the teardown that follows.
  EXPECT_EQ(
      store_files::QueryFileAlone(path, "SELECT value FROM preferences WHERE key = 'PlayerCoins'"),
      std::to_string(taskCoins + 50));
  // The teardown may pay what is still owed, so it must find nothing: the list has to stay at a
  // single 50.
  game.reset();
  EXPECT_EQ(payments, std::vector<int>{50});
  // Reads the whole profile back once the game has let go of it, to show that the unlock and the
  // stars were kept along with the coins.
  const lesson_loop::StoredProfile stored = lesson_loop::ReadBack(path);
  EXPECT_EQ(stored.coins, taskCoins + 50);
  EXPECT_EQ(stored.unlocked, 2);
  EXPECT_EQ(stored.lessonOneStars, 3);
}

}  // namespace
