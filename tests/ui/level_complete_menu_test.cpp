/*
 * Follows a level's reward from the completion event to the purse. The event shows the menu; after
 * its move-in the earned stars fill while the coin amount counts up, and then the collect slider
 * waits. Confirming it pays the coins three seconds later, while going on, replaying, hiding,
 * destroying the menu or completing another level first pays them at once. Either way a completion
 * is paid a single time. The fixture builds the menu with one moving part and uses a recording
 * purse and activity listener to see what was paid and requested.
 */
#include "ui/level_complete_menu.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/preferences.h"
#include "presentation/camera_manager.h"
#include "tests/support/headless_game.h"
#include "tests/ui/celebration_test_support.h"
#include "tests/ui/menu_test_support.h"
#include "ui/collect_slider.h"
#include "ui/level_complete_star.h"
#include "ui/level_complete_ui.h"
#include "ui/move_element_in.h"

namespace {

using celebration_test::AsLevel;
using celebration_test::FakeLevel;
using celebration_test::MakeLevel;

constexpr const char* kTellingTime = "TellingTime";
constexpr float kMoveIn = 0.5f;  // the menu's one moving part

class LevelCompleteMenuTest : public test_support::HeadlessGameTest {
 protected:
  // Quarter-second frames add up exactly, so the checks just before and at the three-second
  // payment fall on whole frames.
  LevelCompleteMenuTest() : HeadlessGameTest({.step = 0.25f}) {
    purse = celebration_test::MakePurse();
    listener = celebration_test::MakeActivityListener();
    menu =
        test_support::BuildMenu<LevelCompleteMenu>("LevelCompleteMenu", [](LevelCompleteMenu& m) {
          engine::Transform* t = m.transform();
          // This panel is what makes the menu take kMoveIn to arrive; the count-up waits for it.
          test_support::MenuElement(t, "Panel", kMoveIn, 0.5f);
          m.synaptocoinAmount = engine::Ref<engine::Label>(
              engine::CreateGameObject("Amount", t)->AddComponent<engine::Label>());
          // Pointers to the three separate fields, so that one loop can build and assign all the
          // stars.
          engine::Ref<LevelCompleteStar>* stars[] = {&m.star1Fill, &m.star2Fill, &m.star3Fill};
          for (int i = 0; i < 3; ++i) {
            engine::GameObject* go = engine::CreateGameObject("Star" + std::to_string(i + 1), t);
            auto* star = go->AddComponent<LevelCompleteStar>();
            star->fillImage = engine::Ref<engine::Image>(
                engine::CreateGameObject("Fill", go->transform())->AddComponent<engine::Image>());
            *stars[i] = engine::Ref<LevelCompleteStar>(star);
          }
          m.collectSlider = engine::Ref<CollectSlider>(
              engine::CreateGameObject("CollectSlider", t)->AddComponent<CollectSlider>());
          m.replayBtnTransition =
              engine::CreateGameObject("Replay", t)->AddComponent<MoveElementIn>();
          m.nextBtnTransition = engine::CreateGameObject("Next", t)->AddComponent<MoveElementIn>();
        });
  }

  // A null level stands for an activity without levels, such as the film.
  void Complete(const std::string& activity, FakeLevel* level, int coins = 50, int stars = 3) {
    EventManager::ActivityEvents().LevelCompleted(activity, level ? AsLevel(level) : nullptr, coins,
                                                  stars);
  }
  // Without a guide the menu's reward part starts at the end of the completion's next frame.
  void RunToArrival() { platform.RunSeconds(0.25f); }
  // From the arrival until the count-up of `stars` has ended and the slider waits.
  void RunToSlider(int stars) { platform.RunSeconds(kMoveIn + stars * 0.6f + 0.5f); }
  // Confirms directly, so these tests do not depend on dragging the handle.
  void Collect() { menu->collectSlider->OnCollectSliderConfirmed(); }
  float Fill(const engine::Ref<LevelCompleteStar>& star) const {
    return star->fillImage->fillAmount;
  }
  std::string Shown() const { return menu->synaptocoinAmount->text; }

  // Members are constructed before the constructor's body runs, so the readers exist before the
  // menu is built.
  celebration_test::FakeLevelReaders readers;
  celebration_test::Purse* purse = nullptr;
  celebration_test::ActivityListener* listener = nullptr;
  LevelCompleteMenu* menu = nullptr;
};

// Runs the same sequence for different star counts, since the count-up's length depends on them.
class LevelCompleteMenuStarsTest : public LevelCompleteMenuTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(LevelCompleteMenuStarsTest, FillsTheEarnedStarsCountsUpAndOffersTheSlider) {
  const int stars = GetParam();
  Complete(kTellingTime, MakeLevel(4), 50, stars);
  EXPECT_TRUE(menu->IsVisible());
  RunToArrival();
  EXPECT_EQ(Shown(), "0");
  EXPECT_FALSE(menu->collectSlider->isWaitingForCollectSlider);

  // One frame short of the full move-in.
  platform.RunSeconds(kMoveIn - 0.25f);  // just before the move-in ends nothing counts
  EXPECT_EQ(Shown(), "0");
  EXPECT_FLOAT_EQ(Fill(menu->star1Fill), 0.f);

  // The last 0.25 s of the move-in, 0.6 s for each star and half a second to spare: 2.55 s for
  // three stars.
  platform.RunSeconds(stars * 0.6f + 0.75f);
  EXPECT_EQ(Shown(), "50");
  EXPECT_TRUE(menu->collectSlider->isWaitingForCollectSlider);
  const engine::Ref<LevelCompleteStar>* all[] = {&menu->star1Fill, &menu->star2Fill,
                                                 &menu->star3Fill};
  // The streamed index names the star when a check fails.
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Fill(*all[i]), i < stars ? 1.f : 0.f) << i;
  // A finished count-up pays nothing by itself; the player has to confirm first.
  EXPECT_TRUE(purse->payments.empty());
}

INSTANTIATE_TEST_SUITE_P(Stars, LevelCompleteMenuStarsTest, ::testing::Values(0, 2, 3));

TEST_F(LevelCompleteMenuTest, ZeroStarsShowTheFullAmountAndTheSliderRightAfterTheMoveIn) {
  Complete(kTellingTime, MakeLevel(4), 50, 0);
  RunToArrival();
  platform.RunSeconds(kMoveIn);
  // Without stars there is no count-up time, so the amount goes straight from 0 to 50.
  EXPECT_EQ(Shown(), "50");
  platform.RunSeconds(0.25f);
  EXPECT_TRUE(menu->collectSlider->isWaitingForCollectSlider);
}

TEST_F(LevelCompleteMenuTest, TheCountUpShowsRoundedUpValuesNeverTheSameTwiceEndingExactly) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  std::vector<int> shown;
  // 16 frames are 4 s, well past the 0.5 s move-in and the 1.2 s count-up for two stars.
  for (int frame = 0; frame < 16; ++frame) {
    platform.RunFrames(1);
    const int value = std::stoi(Shown());
    // Frames that leave the text unchanged are skipped, so the strict comparison below fails only
    // if the number goes backwards.
    if (shown.empty() || shown.back() != value) shown.push_back(value);
  }
  // At least one value between the first and the last shows that the amount climbs and does not
  // just jump to its end.
  ASSERT_GE(shown.size(), 3u);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_LT(shown[i - 1], shown[i]);
  EXPECT_EQ(shown.back(), 50);
}

TEST_F(LevelCompleteMenuTest, ShownAmountsAreRoundedUpAndOutOfRangeMapsToTheSmallestInteger) {
  // 50 x 0.25 = 12.5, rounded up to 13.
  EXPECT_EQ(LevelCompleteMenu::ShownAmount(50, 0.25f), 13);
  EXPECT_EQ(LevelCompleteMenu::ShownAmount(50, 0.5f), 25);
  EXPECT_EQ(LevelCompleteMenu::ShownAmount(50, 1.f), 50);
  // Converting a float outside the range of int is undefined in C++, so such products need a fixed
  // result. Infinity and twice INT_MAX both map to the smallest integer.
  EXPECT_EQ(LevelCompleteMenu::ShownAmount(50, std::numeric_limits<float>::infinity()),
            std::numeric_limits<int>::min());
  EXPECT_EQ(LevelCompleteMenu::ShownAmount(std::numeric_limits<int>::max(), 2.f),
            std::numeric_limits<int>::min());
}

TEST_F(LevelCompleteMenuTest, CollectingPaysOnceThreeSecondsLaterAndCountsTheAmountDown) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  RunToSlider(2);
  Collect();
  // One frame before the three seconds are over the purse is still empty.
  platform.RunSeconds(2.75f);
  EXPECT_TRUE(purse->payments.empty());
  platform.RunSeconds(0.25f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  // The amount shown runs down to 0 only around the payment; the longer run after it would reveal
  // a second one.
  platform.RunSeconds(2.f);
  EXPECT_EQ(Shown(), "0");
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteMenuTest, NextWithinThreeSecondsPaysAtOnceAndNeverAgain) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  RunToSlider(2);
  Collect();
  // Two of the three seconds are still to go, so a payment found now was brought forward by the
  // button.
  platform.RunSeconds(1.f);
  ASSERT_TRUE(menu->nextBtnTransition->IsShowing());  // the feed has ended (no feed here)
  menu->OnNextLevelPressed();
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  ASSERT_EQ(listener->completed.size(), 1u);
  EXPECT_EQ(listener->completed[0].coins, 50);
  EXPECT_EQ(listener->completed[0].stars, 2);
  // Passes the time of the original delayed payment, which must have been dropped.
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  EXPECT_FALSE(menu->IsVisible());
}

TEST_F(LevelCompleteMenuTest, HidingBeforeTheSlidePaysAtOnce) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  menu->OnHide();
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  // Hiding also stores the stars, although the slider was never confirmed.
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl4_Stars", 0), 2);
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteMenuTest, ANewCompletionPaysTheOneBeforeAtOnce) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  RunToSlider(2);
  Collect();
  platform.RunSeconds(1.f);
  // The first 50 coins are still waiting here; they must be paid before the new record replaces
  // them.
  Complete(kTellingTime, MakeLevel(5), 70, 3);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  RunToArrival();
  RunToSlider(3);
  Collect();
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, (std::vector<int>{50, 70}));
}

TEST_F(LevelCompleteMenuTest, DestroyedBeforeThePaymentPaysAtOnce) {
  Complete(kTellingTime, MakeLevel(4), 50, 2);
  RunToArrival();
  engine::Destroy(menu->gameObject());
  // Gives the destruction a frame to finish, as the coins are paid while the menu goes away.
  platform.RunSeconds(0.25f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteMenuTest, AShowWithoutACompletionPaysAndStoresNothing) {
  menu->OnShow();
  RunToSlider(3);
  // The count-up still plays and ends at 300, but with no completion recorded nothing may reach
  // the purse.
  EXPECT_EQ(Shown(), "300");
  Collect();
  platform.RunSeconds(5.f);
  EXPECT_TRUE(purse->payments.empty());
  // The key that an empty activity name and level 0 would give if the stars were stored after all.
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("_Lvl0_Stars", 0), 0);
}

// One case: the stars saved before, where 0 leaves the key unwritten, the stars earned now, the
// value expected afterwards, and whether the key is in the list of known keys.
struct BestStarsCase {
  int stored;
  int earned;
  int expected;
  bool keyRegistered;
};

class LevelCompleteMenuBestStarsTest : public LevelCompleteMenuTest,
                                       public ::testing::WithParamInterface<BestStarsCase> {};

TEST_P(LevelCompleteMenuBestStarsTest, StoresTheStarsOnlyWhenBetter) {
  const BestStarsCase& c = GetParam();
  const std::string key = "TellingTime_Lvl6_Stars";
  // Written straight to the preferences, which does not add the key to the known list. Finding it
  // there later proves that the menu stored the stars itself.
  if (c.stored > 0) engine::Preferences::SetInt(key, c.stored);
  Complete(kTellingTime, MakeLevel(6), 50, c.earned);
  RunToArrival();
  RunToSlider(c.earned);
  Collect();
  // Checked with no time passing after the confirmation: the stars do not wait three seconds as
  // the coins do.
  EXPECT_EQ(engine::Preferences::GetInt(key, 0), c.expected);
  const std::string known = engine::Preferences::GetString(PlayerStatus::PREFS_VARS_KNOWN_SAVE_KEY);
  EXPECT_EQ(known.find(key) != std::string::npos, c.keyRegistered);
}

// An equal result is not better, so 2 after 2 writes nothing and 1 after 3 keeps the 3. A first
// result of 1 is stored because nothing was there.
INSTANTIATE_TEST_SUITE_P(Cases, LevelCompleteMenuBestStarsTest,
                         ::testing::Values(BestStarsCase{2, 2, 2, false},
                                           BestStarsCase{2, 3, 3, true},
                                           BestStarsCase{3, 1, 3, false},
                                           BestStarsCase{0, 1, 1, true}));

TEST_F(LevelCompleteMenuTest, ReplayReplaysTheCompletedLevelAndClearsTheRecord) {
  Complete(kTellingTime, MakeLevel(17), 50, 3);
  RunToArrival();
  RunToSlider(3);
  Collect();
  menu->OnReplayLevelPressed();
  EXPECT_EQ(listener->selected, std::vector<int>{17});
  // The record is emptied after the replay request, so a later hide has nothing left to pay or
  // store.
  EXPECT_TRUE(menu->activityType.empty());
  EXPECT_EQ(menu->synaptoCoinAmount, 0);
  EXPECT_EQ(menu->numStars, 0);
  // Replaying straight after the confirmation pays at once, without the three-second wait.
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteMenuTest, TheFilmGoesOnByItselfWithoutButtons) {
  Complete("Twins", nullptr, 500, 3);
  // Both buttons are gone as soon as the completion arrives, before the reward part begins.
  EXPECT_FALSE(menu->replayBtnTransition->gameObject()->activeSelf());
  EXPECT_FALSE(menu->nextBtnTransition->gameObject()->activeSelf());
  RunToArrival();
  RunToSlider(3);
  Collect();
  // No time passes after the confirmation: the activity is reported as completed and the coins are
  // paid right away, as no button press will follow.
  ASSERT_EQ(listener->completed.size(), 1u);
  EXPECT_EQ(listener->completed[0].activity, "Twins");
  EXPECT_EQ(listener->completed[0].coins, 500);
  EXPECT_EQ(listener->completed[0].stars, 3);
  EXPECT_EQ(purse->payments, std::vector<int>{500});
}

TEST_F(LevelCompleteMenuTest, OnlyOneCelebrationPerScene) {
  // Built after the fixture's menu, so this one finds the place taken, turns passive and logs why.
  LevelCompleteUI* second = test_support::BuildMenu<LevelCompleteUI>("LevelCompleteUI");
  EXPECT_TRUE(second->IsPassive());
  EXPECT_FALSE(menu->IsPassive());
  EXPECT_TRUE(
      log->ContainsSubstring("LevelCompleteUI: a level-complete celebration is already in"));
  Complete("Balloon", nullptr, 40, 1);
  RunToArrival();
  RunToSlider(1);
  Collect();
  // Long enough for a delayed second payment to show up if both celebrations had handled the
  // event.
  platform.RunSeconds(10.f);
  EXPECT_EQ(purse->payments, std::vector<int>{40});
}

// A scene name and the camera position expected when a level is completed there.
struct PoseCase {
  const char* scene;
  engine::Vector3 expected;
};

class LevelCompleteMenuPoseTest : public LevelCompleteMenuTest,
                                  public ::testing::WithParamInterface<PoseCase> {};

TEST_P(LevelCompleteMenuPoseTest, TheCameraTakesTheScenesOwnPoseElseTheGenericOne) {
  engine::GameObject* cam = engine::CreateGameObject("Main Camera");
  // Inactive while both camera components are added, so that they become active together.
  cam->SetActive(false);
  cam->AddComponent<engine::Camera>();
  cam->AddComponent<CMCamera>();
  cam->SetActive(true);
  // Places a named camera position; the differing x values tell afterwards which one was taken.
  auto pose = [](const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    go->AddComponent<CMPosition>();
  };
  pose("LevelCompletePosition", {1.f, 0.f, 0.f});
  // A scene's own pose has the generic name followed by an underscore and the scene's name.
  pose("LevelCompletePosition_Clockwork", {2.f, 0.f, 0.f});
  // Called for its effect alone, once the camera and both poses are in place.
  CameraManager::Instance();
  // Set before the completion, because the current scene decides which pose is looked up.
  GameStatus::GetInstance().SetCurrentScene(GetParam().scene);
  Complete("Balloon", nullptr, 40, 1);
  RunToArrival();
  const engine::Vector3 at = cam->transform()->position();
  EXPECT_FLOAT_EQ(at.x, GetParam().expected.x);
}

// Clockwork has a pose of its own at x 2; Study has none and falls back to the generic one at x 1.
INSTANTIATE_TEST_SUITE_P(Scenes, LevelCompleteMenuPoseTest,
                         ::testing::Values(PoseCase{"Clockwork", {2.f, 0.f, 0.f}},
                                           PoseCase{"Study", {1.f, 0.f, 0.f}}));

}  // namespace
