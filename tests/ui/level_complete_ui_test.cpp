/*
 * Plays level completions through the activity events and checks when the celebration shows its
 * panels and buttons, pays the coins and hands over to the next level. A completion starts a first
 * part, which may wait for a camera sequence; the second part begins at a moment the tests call P,
 * and the later times are counted from it. The fixture's purse records payments and its listener
 * records what the celebration sends out, so tests can prove that coins are paid once however the
 * celebration ends. Most of the risk lies in steps still pending when a button, a new selection, a
 * new completion or destruction cuts in.
 */
#include "ui/level_complete_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/spline_path.h"
#include "presentation/camera_manager.h"
#include "tests/support/headless_game.h"
#include "tests/ui/celebration_test_support.h"
#include "tests/ui/menu_test_support.h"
#include "ui/move_element_in.h"

namespace {

using celebration_test::AsLevel;
using celebration_test::FakeLevel;
using celebration_test::MakeLevel;

constexpr const char* kTellingTime = "TellingTime";

// Moves the unlocked lesson on when a lesson completes, as the telling-time activity does; made
// before the celebration, so its handler runs first.
class UnlockingActivity : public engine::Component {
 public:
  void OnLevelCompleted(const std::string& activity, Level* level, int, int) {
    // Without a level nothing moves; with lesson 1 the unlocked lesson becomes 2, which a
    // celebration handler running later would then read.
    if (level)
      PlayerStatus::GetInstance().SetActivityLevel(activity,
                                                   PayloadReaders::LevelNumber(level) + 1);
  }

 protected:
  void Awake() override {
    // Subscribing in Awake ties the handler order to the order in which the objects are made, and
    // the unlock tests use this to try both orders.
    EventManager::ActivityEvents().LevelCompletedEvent.Add(this,
                                                           &UnlockingActivity::OnLevelCompleted);
  }
};

class LevelCompleteUITest : public test_support::HeadlessGameTest {
 protected:
  // A quarter second is exact in binary floating point, so sums of steps reach times such as 3.5
  // without rounding and the checks one frame before and on a boundary are reliable.
  LevelCompleteUITest() : HeadlessGameTest({.step = 0.25f}) {
    purse = celebration_test::MakePurse();
    listener = celebration_test::MakeActivityListener();
  }

  LevelCompleteUI* MakeCelebration(const std::string& name = "LevelCompleteUI") {
    // The callback fills in the labels and buttons as part of the build, so a test gets back a
    // celebration that is already wired.
    return test_support::BuildMenu<LevelCompleteUI>(name, [](LevelCompleteUI& ui) {
      auto label = [&](const char* n) {
        return engine::Ref<engine::Label>(
            engine::CreateGameObject(n, ui.transform())->AddComponent<engine::Label>());
      };
      ui.rewardText = label("RewardText");
      ui.levelText = label("LevelText");
      for (const char* n : {"NextButton", "ReplayButton"}) {
        auto* button = engine::CreateGameObject(n, ui.transform())->AddComponent<MoveElementIn>();
        button->transitionTimeIn = 0.5f;
        ui.levelCompleteButtons.emplace_back(button);
      }
    });
  }

  // Lesson `number` of telling time starts (the activity has set the unlocked lesson by then).
  void StartLesson(FakeLevel* level) {
    EventManager::ActivityEvents().LevelStarted(kTellingTime, AsLevel(level));
  }
  void Complete(const std::string& activity, FakeLevel* level, int coins = 50, int stars = 3) {
    // A null level stands for an activity that has no lessons and is passed on as null, not turned
    // into lesson 0.
    EventManager::ActivityEvents().LevelCompleted(activity, level ? AsLevel(level) : nullptr, coins,
                                                  stars);
  }
  // Without a guide or camera director the celebration reaches its second part at the end of the
  // completion's next frame.
  void RunToPartTwo() { platform.RunSeconds(0.25f); }

  static bool ButtonsIn(const LevelCompleteUI* ui) {
    // True only when no button is out, so a false result means at least one is missing, not that
    // both are. An empty list would count as in.
    for (const auto& b : ui->levelCompleteButtons)
      if (!b->IsShowing()) return false;
    return true;
  }

  celebration_test::FakeLevelReaders readers;
  celebration_test::Purse* purse = nullptr;
  celebration_test::ActivityListener* listener = nullptr;
};

TEST_F(LevelCompleteUITest, WithoutUnlockShowsTheRewardThenTheButtonsAndPaysOnceAtFourSeconds) {
  // Lesson 5 lies below the unlocked lesson 9, so completing it opens nothing and the short course
  // of events applies: buttons at P + 3.5, payment at P + 4.
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel(kTellingTime, 9);
  LevelCompleteUI* ui = MakeCelebration();
  FakeLevel* lesson = MakeLevel(5);
  StartLesson(lesson);
  Complete(kTellingTime, lesson);
  EXPECT_FALSE(ui->unlockedNewLevel);
  EXPECT_FALSE(ButtonsIn(ui));

  RunToPartTwo();
  EXPECT_TRUE(ui->isShowingCompleteUI);
  EXPECT_EQ(ui->rewardText->text, "+50");

  platform.RunSeconds(3.25f);  // P + 3.25
  EXPECT_FALSE(ButtonsIn(ui));
  EXPECT_FALSE(log->Contains(LevelCompleteUI::RATE_PROMPT_LOG));
  platform.RunSeconds(0.25f);  // P + 3.5
  EXPECT_TRUE(ButtonsIn(ui));
  EXPECT_EQ(log->Count(LevelCompleteUI::RATE_PROMPT_LOG), 1);
  EXPECT_FALSE(ui->isShowingUnlockUI);
  EXPECT_TRUE(purse->payments.empty());

  platform.RunSeconds(0.25f);  // P + 3.75
  EXPECT_TRUE(purse->payments.empty());
  platform.RunSeconds(0.25f);  // P + 4
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  // Long enough for a repeated payment to show up; the purse must still hold the single 50.
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  EXPECT_TRUE(listener->completed.empty());  // telling time waits for a button
}

// The long course: the reward panel retracts at P + 2.5, the unlock panel comes at P + 3.5 and the
// buttons at P + 7. The payment stays at P + 4, as it does without an unlock.
TEST_F(LevelCompleteUITest, WithUnlockRetractsShowsTheUnlockOpensTheLockAndEndsAtSevenSeconds) {
  LevelCompleteUI* ui = MakeCelebration();
  FakeLevel* lesson = MakeLevel(1);
  StartLesson(lesson);
  Complete(kTellingTime, lesson);
  EXPECT_TRUE(ui->unlockedNewLevel);
  EXPECT_FLOAT_EQ(ui->GetLevelCompleteDuration(kTellingTime, AsLevel(lesson)), 7.f);

  RunToPartTwo();
  // The text is ready from the start of the second part, well before its panel comes in at P +
  // 3.5.
  EXPECT_EQ(ui->levelText->text, "Level 2 Unlocked!");
  platform.RunSeconds(2.25f);  // P + 2.25
  EXPECT_TRUE(ui->isShowingCompleteUI);
  platform.RunSeconds(0.25f);  // P + 2.5
  // Between P + 2.5 and P + 3.5 neither panel counts as showing: the reward has been sent away and
  // the unlock has not been called in yet.
  EXPECT_FALSE(ui->isShowingCompleteUI);
  EXPECT_FALSE(ui->isShowingUnlockUI);
  platform.RunSeconds(1.f);  // P + 3.5
  EXPECT_TRUE(ui->isShowingUnlockUI);
  EXPECT_FALSE(ButtonsIn(ui));
  platform.RunSeconds(0.5f);  // P + 4
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  platform.RunSeconds(2.75f);  // P + 6.75
  EXPECT_FALSE(ButtonsIn(ui));
  platform.RunSeconds(0.25f);  // P + 7
  EXPECT_TRUE(ButtonsIn(ui));
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteUITest, NextBeforeThePaymentStillPaysTheCompletionsCoinsOnceAtFourSeconds) {
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel(kTellingTime, 9);
  LevelCompleteUI* ui = MakeCelebration();
  FakeLevel* lesson = MakeLevel(3);
  StartLesson(lesson);
  Complete(kTellingTime, lesson, 50, 2);
  engine::Destroy(lesson->gameObject());  // a level goes at the end of its completion frame
  RunToPartTwo();
  platform.RunSeconds(3.5f);  // P + 3.6 falls in the frame after P + 3.5
  // Pressed at P + 3.5, half a second before the payment is due. The press ends the celebration
  // and reports its result, but the coins stay pending, so the purse must still be empty below.
  ui->OnNextLevelPressed();
  ASSERT_EQ(listener->completed.size(), 1u);
  EXPECT_EQ(listener->completed[0].activity, kTellingTime);
  EXPECT_EQ(listener->completed[0].level, nullptr);  // the level's object is gone by now
  EXPECT_EQ(listener->completed[0].coins, 50);
  EXPECT_EQ(listener->completed[0].stars, 2);
  // The report above carries the 50 coins while the celebration's own count is already back to 0,
  // so the pending payment cannot depend on this field.
  EXPECT_EQ(ui->coins, 0);
  EXPECT_FALSE(ButtonsIn(ui));
  EXPECT_TRUE(purse->payments.empty());

  platform.RunSeconds(0.5f);  // P + 4
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  ui->OnNextLevelPressed();  // a second press has no celebration left to end
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  EXPECT_EQ(listener->completed.size(), 1u);
}

TEST_F(LevelCompleteUITest, ReplayReplaysTheCompletedLessonAndStillPaysOnce) {
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel(kTellingTime, 17);
  LevelCompleteUI* ui = MakeCelebration();
  FakeLevel* lesson = MakeLevel(17);
  StartLesson(lesson);
  Complete(kTellingTime, lesson);
  RunToPartTwo();
  platform.RunSeconds(3.5f);
  ui->OnReplayLevelPressed();
  // The replay goes out as an ordinary level selection, and the number is that of the lesson just
  // completed, even though 17 is also the unlocked one.
  EXPECT_EQ(listener->selected, std::vector<int>{17});
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteUITest, ALevelSelectionTakesThePanelsAwayAndKeepsTheirStepsFromComingBack) {
  LevelCompleteUI* ui = MakeCelebration();
  // Lesson 1 is the unlocked one here, so at the selection the retract, the unlock panel and the
  // buttons are all still to come.
  FakeLevel* lesson = MakeLevel(1);
  StartLesson(lesson);
  Complete(kTellingTime, lesson);
  RunToPartTwo();
  platform.RunSeconds(1.f);
  EventManager::ActivityEvents().LevelSelected(LevelItem{4});
  EXPECT_FALSE(ui->isShowingCompleteUI);
  // This runs from P + 1 to P + 9, past the last step at P + 7, so a step that was not cancelled
  // would have brought its panel or the buttons back.
  platform.RunSeconds(8.f);
  EXPECT_FALSE(ui->isShowingUnlockUI);
  EXPECT_FALSE(ButtonsIn(ui));
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

// One row of the unlock table. The level number is ignored when hasLevel is false, and
// unlockedBefore is the unlocked lesson before the completion event, not after it.
struct UnlockCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* activity;
  bool hasLevel;
  int level;
  int unlockedBefore;
  bool unlocks;
};

// The base fixture is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class LevelCompleteUIUnlockTest : public LevelCompleteUITest,
                                  public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelCompleteUIUnlockTest, TheUnlockIsDecidedFromTheLessonUnlockedBeforeTheCompletion) {
  const UnlockCase& c = GetParam();
  // In the first case this is 1 and the activity's handler raises it to 2 before the celebration
  // decides. Comparing lesson 1 with the current 2 would look like a replay, so the decision has
  // to rest on the earlier value.
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel(kTellingTime, c.unlockedBefore);
  // The activity's handler moves the unlocked lesson on before the celebration's runs.
  engine::CreateGameObject("Activity")->AddComponent<UnlockingActivity>();
  LevelCompleteUI* ui = MakeCelebration();
  FakeLevel* lesson = c.hasLevel ? MakeLevel(c.level) : nullptr;
  if (lesson) StartLesson(lesson);
  Complete(c.activity, lesson);
  EXPECT_EQ(ui->unlockedNewLevel, c.unlocks);
  RunToPartTwo();
  // P + 4 lies between the unlock panel's arrival at P + 3.5 and the end at P + 7, so the flag
  // tells the two courses apart.
  platform.RunSeconds(4.f);
  EXPECT_EQ(ui->isShowingUnlockUI, c.unlocks);
  if (c.unlocks) {
    EXPECT_EQ(ui->levelText->text, "Level " + std::to_string(c.level + 1) + " Unlocked!");
  }
}

// Lessons 1 and 6 unlock the next one when they equal the unlocked lesson. Lesson 17 equals it too
// but has nothing after it, and free play, a missing level and another activity unlock nothing
// whatever the numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCompleteUIUnlockTest,
    ::testing::Values(UnlockCase{"FirstLessonFirstTime", kTellingTime, true, 1, 1, true},
                      UnlockCase{"FirstLessonReplayed", kTellingTime, true, 1, 2, false},
                      UnlockCase{"SixthLessonFirstTime", kTellingTime, true, 6, 6, true},
                      UnlockCase{"LastLesson", kTellingTime, true, 17, 17, false},
                      UnlockCase{"FreePlay", kTellingTime, true, 0, 1, false},
                      UnlockCase{"NoLevel", "Balloon", false, 0, 1, false},
                      UnlockCase{"OtherActivity", "Pendulum", true, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelCompleteUITest, TheUnlockIsTheSameWhicheverHandlerRunsFirst) {
  // Here the celebration's handler runs first: the unlocked lesson has not moved yet.
  LevelCompleteUI* ui = MakeCelebration();
  engine::CreateGameObject("Activity")->AddComponent<UnlockingActivity>();
  FakeLevel* lesson = MakeLevel(1);
  StartLesson(lesson);
  Complete(kTellingTime, lesson);
  EXPECT_TRUE(ui->unlockedNewLevel);
  EXPECT_EQ(PlayerStatus::GetInstance().GetUnlockedLevel(kTellingTime), 2);
  // Replaying lesson 1 unlocks nothing more.
  FakeLevel* replay = MakeLevel(1);
  // The lesson starts again with 2 already unlocked, so this time lesson 1 is behind the unlocked
  // lesson and the completion counts as a replay.
  StartLesson(replay);
  Complete(kTellingTime, replay);
  EXPECT_FALSE(ui->unlockedNewLevel);
}

TEST_F(LevelCompleteUITest, StoresTheBestStarsOnlyWhenBetter) {
  MakeCelebration();
  // Stars are kept under a key made of activity and lesson. One star must leave the stored 2 alone
  // and three must replace it; no frame runs in between, so the value is written during the
  // completion event itself.
  PlayerStatus::GetInstance().SetIntValue("TellingTime_Lvl3_Stars", 2);
  FakeLevel* lesson = MakeLevel(3);
  Complete(kTellingTime, lesson, 50, 1);
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl3_Stars", 0), 2);
  FakeLevel* again = MakeLevel(3);
  Complete(kTellingTime, again, 50, 3);
  EXPECT_EQ(PlayerStatus::GetInstance().GetIntValue("TellingTime_Lvl3_Stars", 0), 3);
}

TEST_F(LevelCompleteUITest, ANewCompletionPaysTheOneBeforeAtOnce) {
  MakeCelebration();
  Complete(kTellingTime, MakeLevel(2), 50, 3);
  RunToPartTwo();
  platform.RunSeconds(1.f);
  // The first payment was due at P + 4 and this comes at P + 1. The 50 must be in the purse when
  // the event returns, or the new celebration's 70 could take its place.
  Complete(kTellingTime, MakeLevel(3), 70, 3);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  RunToPartTwo();
  platform.RunSeconds(10.f);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(purse->payments, (std::vector<int>{50, 70}));
}

TEST_F(LevelCompleteUITest, DestroyedBeforeThePaymentPaysAtOnceAndClearsTheInstance) {
  LevelCompleteUI* ui = MakeCelebration();
  EXPECT_EQ(LevelCompleteUI::GetInstance(), ui);
  Complete(kTellingTime, MakeLevel(2));
  RunToPartTwo();
  // Destruction comes before P + 4, when the timed payment can no longer run, so the celebration
  // has to settle it on its way out. The later five seconds show that it is not paid again.
  engine::Destroy(ui->gameObject());
  platform.RunSeconds(0.25f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  EXPECT_EQ(LevelCompleteUI::GetInstance(), nullptr);
  platform.RunSeconds(5.f);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
}

TEST_F(LevelCompleteUITest, ASecondCelebrationInTheSceneLogsAnErrorAndStaysPassive) {
  LevelCompleteUI* first = MakeCelebration("First");
  LevelCompleteUI* second = MakeCelebration("Second");
  EXPECT_FALSE(first->IsPassive());
  EXPECT_TRUE(second->IsPassive());
  EXPECT_TRUE(
      log->ContainsSubstring("LevelCompleteUI: a level-complete celebration is already in"));
  EXPECT_EQ(LevelCompleteUI::GetInstance(), first);
  // Both objects are alive when the event goes out, so if the second one also reacted the purse
  // would hold 40 twice and the listener two completions.
  Complete("Balloon", nullptr, 40, 2);
  RunToPartTwo();
  platform.RunSeconds(10.f);
  EXPECT_EQ(purse->payments, std::vector<int>{40});
  ASSERT_EQ(listener->completed.size(), 1u);  // one celebration-completed, one next level
  EXPECT_EQ(listener->completed[0].coins, 40);
}

TEST_F(LevelCompleteUITest, OtherActivitiesGoOnByThemselvesASecondAfterThePanel) {
  LevelCompleteUI* ui = MakeCelebration();
  Complete("Balloon", nullptr, 40, 2);
  RunToPartTwo();
  platform.RunSeconds(3.5f);
  EXPECT_TRUE(listener->completed.empty());
  // From P + 3.5 to P + 4.5: the reward panel takes 3.5 s and the hand-over follows a second
  // later. No button is involved, so they stay out.
  platform.RunSeconds(1.f);
  ASSERT_EQ(listener->completed.size(), 1u);
  EXPECT_EQ(listener->completed[0].activity, "Balloon");
  EXPECT_EQ(listener->completed[0].stars, 2);
  EXPECT_FALSE(ButtonsIn(ui));
}

TEST_F(LevelCompleteUITest, TheRetractLeadIsNeverLongerThanTheRewardPanel) {
  LevelCompleteUI* ui =
      test_support::BuildMenu<LevelCompleteUI>("LevelCompleteUI", [](LevelCompleteUI& u) {
        u.levelCompleteDuration = 2.f;
        // A lead of 5 s on a panel of 2 s would put the retract at 2 - 5 = -3, before the panel
        // appears. The build caps it at the panel's length, which puts the retract at 0 at the
        // earliest.
        u.retractAntecipate = 5.f;
      });
  EXPECT_FLOAT_EQ(ui->retractAntecipate, 2.f);
}

// The main camera and a celebration sequence of one-second flights.
CMCamera* MakeCelebrationCamera(const std::vector<std::string>& flights) {
  engine::GameObject* cam = engine::CreateGameObject("Main Camera");
  // The object is kept inactive while its parts are added, so they are all present when it is
  // switched on. The flights below do the same, with their path and time already set.
  cam->SetActive(false);
  cam->AddComponent<engine::Camera>();
  auto* camera = cam->AddComponent<CMCamera>();
  cam->SetActive(true);
  for (const std::string& name : flights) {
    engine::GameObject* flight = engine::CreateGameObject(name);
    flight->SetActive(false);
    flight->AddComponent<engine::SplinePath>()->waypoints = {{0, 0, -10}, {0, 0, -9}, {0, 0, -8}};
    flight->AddComponent<CMTransition>()->transitionTime = 1.f;
    flight->SetActive(true);
  }
  auto sequence = std::make_shared<CMSequence>();
  // The id has to be the one the celebration asks for; with another id the sequence would not be
  // found under that name.
  sequence->sequenceId = LevelCompleteUI::CELEBRATION_CAMERA_SEQUENCE;
  sequence->transitionIds = flights;
  CameraManager::Instance()->cameraSequences.push_back(sequence);
  return camera;
}

TEST_F(LevelCompleteUITest, ThePartTwoWaitsForTheCameraSequence) {
  MakeCelebrationCamera({"Celebration_TT_Flight"});
  LevelCompleteUI* ui = MakeCelebration();
  Complete(kTellingTime, MakeLevel(4));
  // Without a camera sequence the panel would be up after 0.25 s. The one-second flight is still
  // under way at 0.75 s and over by 1.75 s.
  platform.RunSeconds(0.75f);
  EXPECT_FALSE(ui->isShowingCompleteUI);
  platform.RunSeconds(1.f);
  EXPECT_TRUE(ui->isShowingCompleteUI);
}

TEST_F(LevelCompleteUITest, ASelectionDuringTheCameraSequenceStopsItQuietlyAndPaysOnce) {
  CMCamera* camera = MakeCelebrationCamera({"Celebration_TT_In", "Celebration_TT_Out"});
  engine::GameObject* rest = engine::CreateGameObject(LevelCelebration::DEFAULT_CAMERA_POSE);
  rest->SetActive(false);
  rest->AddComponent<CMPosition>();
  rest->SetActive(true);
  LevelCompleteUI* ui = MakeCelebration();
  Complete(kTellingTime, MakeLevel(4));
  // Half a second in, the first of the two flights is still moving, so the second flight and the
  // whole second part are pending when the selection comes.
  platform.RunSeconds(0.5f);
  ASSERT_TRUE(camera->IsDoingTransition());

  EventManager::ActivityEvents().LevelSelected(LevelItem{8});
  // No frame runs between the selection and these checks, so the camera is released and the coins
  // are paid inside the event, although the second part was never reached.
  EXPECT_FALSE(camera->IsDoingTransition());
  EXPECT_EQ(CameraManager::Instance()->lastSequence, nullptr);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  // The next level's own flight finds nothing of the celebration's left on the camera.
  CameraManager::Instance()->TransitionCamera(
      "Celebration_TT_Out", false, [] {}, "Main Camera");
  // Long enough for both flights and the panels to have played out if anything of the old
  // celebration were still running.
  platform.RunSeconds(8.f);
  EXPECT_FALSE(ui->isShowingCompleteUI);
  EXPECT_FALSE(ui->isShowingUnlockUI);
  EXPECT_EQ(purse->payments, std::vector<int>{50});
  // Stopping midway must not leave an error in the log; on failure the offending text is printed.
  for (const engine::LogRecord& r : log->Records())
    EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}

}  // namespace
