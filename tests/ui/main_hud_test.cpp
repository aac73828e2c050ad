/*
 * Exercises the in-game HUD in a headless world: which controls each room gets, when they move in
 * or out, and where a back press leads. The fixture builds the HUD with scaled elements and
 * catches scene changes and back requests through static handlers that write into shared lists.
 * Tests set the scene, show the HUD through the menu registry, run frames until the moves end, and
 * read element states, those lists, the sounds played and the log. Frames matter: a press or a
 * check made too soon meets a button still moving.
 */
#include "ui/main_hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "engine/engine.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/presentation/character_rig_test_support.h"
#include "tests/ui/fake_activities.h"
#include "tests/ui/menu_test_support.h"
#include "ui/activity_start_screen.h"
#include "ui/level_complete_menu.h"
#include "ui/menu_manager.h"

namespace {

using State = TransitionElement::ETransitionState;

// What the back path asked of the layers above.
struct Requests {
  // Static because the handlers given to MainHud capture nothing and need somewhere to write; the
  // values outlast a test, so the fixture and each back-path case clear them first.
  static inline std::vector<std::string> scenes;
  static inline std::vector<std::string> gameBacks;
  static inline int relativityBacks = 0;
  static void Clear() {
    scenes.clear();
    gameBacks.clear();
    relativityBacks = 0;
  }
};

class MainHudTest : public ::testing::Test {
 protected:
  MainHudTest() {
    Requests::Clear();
    MainHud::SetSceneChanger([](const std::string& scene) { Requests::scenes.push_back(scene); });
    MainHud::SetGameBackHandler(
        [](const std::string& name) { Requests::gameBacks.push_back(name); });
    MainHud::SetRelativityBackHandler([] { ++Requests::relativityBacks; });
    game.MakeService([](AudioManager& audio) {
      for (const char* id : {"UIMoveIn", "StartLevel"})
        audio.globalAudioEvents.push_back(audio_test::Event(id, {audio_test::Clip(id, 0.5f)}));
      auto title = audio_test::Event("Level_01_Title", {audio_test::Clip("Level_01_Title", 3.f)});
      title->IsSpokenAudio = true;
      audio.globalAudioEvents.push_back(title);
    });
    // The references are filled in while the object is still inactive, since waking it registers
    // and hides the menu, which already works on these elements. The badges hang under their
    // buttons, so a button switched off takes its badge with it.
    hud = test_support::BuildMenu<MainHud>("MainHud", [](MainHud& m) {
      auto element = [&m](const char* name) {
        return engine::Ref<TransitionElement>(test_support::MenuElement(m.transform(), name));
      };
      m.instructionsButton = element("InstructionsButton");
      m.resetButton = element("ResetButton");
      m.backButton = element("BackButton");
      m.backAlertBadge = engine::CreateGameObject("BackBadge", m.backButton->transform());
      m.feedbackButton = element("FeedbackButton");
      m.brainCoinDisplay = element("BrainCoinDisplay");
      m.qAndAButtonDisplay = element("QAndAButton");
      m.qAndAAlertBadge = engine::CreateGameObject("QAndABadge", m.qAndAButtonDisplay->transform());
      m.armourButtonDisplay = element("ArmourButton");
      m.armourAlertBadge =
          engine::CreateGameObject("ArmourBadge", m.armourButtonDisplay->transform());
      m.toastNotification = element("Toast");
    });
    // The hide each menu gets as it registers has run out.
    game.platform.RunSeconds(1.f);
  }
  // The handlers are static in MainHud and would otherwise stay set for whatever test runs next.
  ~MainHudTest() override {
    MainHud::SetSceneChanger(nullptr);
    MainHud::SetGameBackHandler(nullptr);
    MainHud::SetRelativityBackHandler(nullptr);
  }
  // Sets the scene before the show, because the show picks the controls by the current room.
  void ShowIn(const char* scene) {
    GameStatus::GetInstance().SetCurrentScene(scene);
    MenuManager::Instance()->ShowMenu("MainHud");
  }
  // Tells whether the room has the control at all, by the object's own active flag; a control can
  // be on and still be scaled out, which its transition state shows.
  static bool On(const engine::Ref<TransitionElement>& e) { return e->gameObject()->activeSelf(); }
  int MoveInSounds() {
    int n = 0;
    for (const std::string& p : game.Played()) n += p == "UIMoveIn" ? 1 : 0;
    return n;
  }

  // Declared first, so the world is built before the activities and torn down after them.
  audio_test::AudioWorld game;
  test_support::FakeActivities activities;
  MainHud* hud = nullptr;
};

}  // namespace

TEST_F(MainHudTest, IsReachedThroughItsStaticInstanceUntilItIsGone) {
  EXPECT_EQ(MainHud::GetInstance(), hud);
  engine::Destroy(hud->gameObject());
  game.platform.RunFrames(1);
  EXPECT_EQ(MainHud::GetInstance(), nullptr);
}

TEST_F(MainHudTest, EachRoomGetsItsOwnControls) {
  // One row per room. The lesson room differs in the last column: its show leaves the coin display
  // out and plays no sound, while the other three start the moves and play UIMoveIn once.
  struct Case {
    const char* scene;
    bool instructions, resetAndFeedback, back, movesIn;
  };
  const Case cases[] = {
      {"TellingTime", true, false, true, false},
      {"Study", false, true, false, true},
      {"Clockwork", false, false, true, true},
      {"Relativity", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Each row starts from a hidden HUD: the elements take 0.5 s to leave, so after a second a
    // MOVING_IN seen below can only come from this row's show.
    hud->OnHide();
    game.platform.RunSeconds(1.f);
    const int soundsBefore = MoveInSounds();
    ShowIn(c.scene);
    EXPECT_TRUE(hud->IsVisible());
    EXPECT_EQ(On(hud->instructionsButton), c.instructions);
    EXPECT_EQ(On(hud->resetButton), c.resetAndFeedback);
    EXPECT_EQ(On(hud->feedbackButton), c.resetAndFeedback);
    EXPECT_EQ(On(hud->backButton), c.back);
    // Nothing is unlocked yet: no questions or armour buttons, no badges, no toast.
    EXPECT_FALSE(On(hud->qAndAButtonDisplay));
    EXPECT_FALSE(On(hud->armourButtonDisplay));
    EXPECT_FALSE(hud->backAlertBadge->activeSelf());
    EXPECT_FALSE(On(hud->toastNotification));
    EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(),
              c.movesIn ? State::MOVING_IN : State::OUT);
    EXPECT_EQ(MoveInSounds() - soundsBefore, c.movesIn ? 1 : 0);
  }
}

TEST_F(MainHudTest, TheInstructionsButtonIsInOnlyWhileAnIdleGuideAwaitsAnAnswer) {
  rig_test::MakeRig();
  QuorinAnimationManager* guide =
      engine::CreateGameObject("QuorinAnimationManager")->AddComponent<QuorinAnimationManager>();
  test_support::FakeActivity* lesson = activities.Add("TellingTime", 3);
  ShowIn("TellingTime");
  game.platform.RunSeconds(1.f);
  // The button is in only for awaits and idle together. The rows run on one HUD, each starting
  // where the last left it, so the fifth row repeats the first to prove the button returns after
  // having left.
  struct Case {
    const char* what;
    bool awaits, idle, in;
  };
  const Case cases[] = {
      {"awaited, idle", true, true, true},       {"awaited, busy", true, false, false},
      {"not awaited, idle", false, true, false}, {"not awaited, busy", false, false, false},
      {"awaited again, idle", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lesson->awaitsAnswer = c.awaits;
    if (c.idle)
      guide->EndExternalControl();
    else
      guide->StartExternalControl();
    game.platform.RunSeconds(2.f);
    EXPECT_EQ(hud->instructionsButton->IsShowing(), c.in);
  }
}

TEST_F(MainHudTest, TheBackPath) {
  // Each row pairs a situation with what the press must cause; an empty list or a zero count means
  // that handler must not be called. With both games enabled, a running Balloon goes to the game's
  // own handler, but with Balloon alone enabled the press leaves for the study.
  struct Case {
    const char* what;
    const char* scene;
    const char* lastActivity;
    bool balloon, pendulum, levelCompleteOpen;
    std::vector<std::string> scenes;
    std::vector<std::string> gameBacks;
    int relativityBacks;
    const char* requested;   // the activity the press requests, or null
    const char* hiddenMenu;  // a menu the press hides, or null
  };
  const Case cases[] = {
      {"a lesson",
       "TellingTime",
       "TellingTime",
       true,
       true,
       false,
       {"Study"},
       {},
       0,
       nullptr,
       "ActivityStartScreen"},
      {"the clockwork room's menu",
       "Clockwork",
       "MenuClockwork",
       true,
       true,
       false,
       {"Study"},
       {},
       0,
       nullptr,
       "ActivityStartScreen"},
      {"the relativity film",
       "Relativity",
       "MenuRelativity",
       true,
       true,
       false,
       {},
       {},
       1,
       nullptr,
       nullptr},
      {"balloon, the only game",
       "Clockwork",
       "Balloon",
       true,
       false,
       false,
       {"Study"},
       {},
       0,
       "",
       "BalloonGameHud"},
      {"pendulum, the only game",
       "Clockwork",
       "Pendulum",
       false,
       true,
       false,
       {"Study"},
       {},
       0,
       "",
       "PendulumGameHud"},
      {"balloon's celebration",
       "Clockwork",
       "Balloon",
       true,
       true,
       true,
       {},
       {},
       0,
       "MenuClockwork",
       "BalloonGameHud"},
      {"a balloon game running",
       "Clockwork",
       "Balloon",
       true,
       true,
       false,
       {},
       {"Balloon"},
       0,
       nullptr,
       nullptr},
      {"a pendulum ride, no game enabled",
       "Clockwork",
       "Pendulum",
       false,
       false,
       false,
       {},
       {"Pendulum"},
       0,
       nullptr,
       nullptr},
  };
  LevelCompleteMenu* complete = test_support::BuildMenu<LevelCompleteMenu>("LevelCompleteMenu");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Requests::Clear();
    Globals::DO_ENABLE_BALLOON_GAME = c.balloon;
    Globals::DO_ENABLE_PENDULUM_GAME = c.pendulum;
    complete->gameObject()->SetActive(c.levelCompleteOpen);
    // Makes this the last requested activity, which the press consults along with the scene and
    // the two game switches.
    EventManager::ActivityEvents().RequestActivity(c.lastActivity);
    ShowIn(c.scene);
    // A lesson's show does not move the button in by itself, so it is asked for here; 1.5 s
    // outlasts its 1 s move.
    hud->ShowBackButton();
    game.platform.RunSeconds(1.5f);
    ASSERT_EQ(hud->backButton->CurentTransitionState(), State::IN);

    // The set-up has just logged a RequestActivity of its own, which would spoil the checks for
    // one made by the press.
    game.log->Clear();
    hud->OnBackButtonPressed();
    EXPECT_EQ(Requests::scenes, c.scenes);
    EXPECT_EQ(Requests::gameBacks, c.gameBacks);
    EXPECT_EQ(Requests::relativityBacks, c.relativityBacks);
    // Tests the pointer, not the text: any non-null name, however short, must appear in a logged
    // request, and null means none may be logged.
    if (c.requested) {
      EXPECT_TRUE(game.log->Contains(std::string("<color=green>LogEvent: RequestActivity ") +
                                     c.requested + "</color>"));
    } else {
      EXPECT_FALSE(game.log->ContainsSubstring("RequestActivity"));
    }
    // These menus are not built here, so the hide is recognised by the bracketed name in the
    // registry's log line.
    if (c.hiddenMenu) {
      EXPECT_TRUE(game.log->ContainsSubstring(std::string("[") + c.hiddenMenu));
    }
    if (c.levelCompleteOpen) {
      EXPECT_FALSE(complete->IsVisible());
    }
  }
}

TEST_F(MainHudTest, ABackPressIsIgnoredUnlessTheButtonIsOnAndIn) {
  ShowIn("Clockwork");
  // One frame into a 1 s move the button is on but not yet in, so the press has no effect.
  game.platform.RunFrames(1);
  ASSERT_EQ(hud->backButton->CurentTransitionState(), State::MOVING_IN);
  hud->OnBackButtonPressed();
  EXPECT_TRUE(Requests::scenes.empty());
  game.platform.RunSeconds(1.5f);
  hud->OnBackButtonPressed();
  EXPECT_EQ(Requests::scenes, (std::vector<std::string>{"Study"}));

  // In the study there is no way back.
  Requests::Clear();
  hud->OnHide();
  game.platform.RunSeconds(1.f);
  ShowIn("Study");
  // Study has its back button switched off, and asking for it does not make it pressable.
  hud->ShowBackButton();
  game.platform.RunSeconds(1.5f);
  hud->OnBackButtonPressed();
  EXPECT_TRUE(Requests::scenes.empty());
}

TEST_F(MainHudTest, TheWayBackToTheStudyFromAGameSkipsTheButtonsGuard) {
  EventManager::ActivityEvents().RequestActivity("Pendulum");
  ShowIn("Clockwork");
  // Called straight after the show, while a press on the button would still be ignored; the last
  // activity, Pendulum, decides which game menu is hidden.
  hud->GoBackToStudy();
  EXPECT_EQ(Requests::scenes, (std::vector<std::string>{"Study"}));
  EXPECT_TRUE(game.log->ContainsSubstring("[PendulumGameHud]"));
  EXPECT_TRUE(game.log->Contains("<color=green>LogEvent: RequestActivity </color>"));
}

TEST_F(MainHudTest, WhileTheStartScreenShowsOnlyTheBackButtonIsOnScreen) {
  test_support::BuildMenu<ActivityStartScreen>("ActivityStartScreen");
  activities.Add("TellingTimeActivity", 1);
  ShowIn("Clockwork");
  game.platform.RunSeconds(1.5f);
  MenuManager::Instance()->ShowMenu("ActivityStartScreen");
  ASSERT_TRUE(ActivityStartScreen::IsShown());
  game.platform.RunSeconds(1.f);
  for (const auto& e : hud->moveElements) {
    if (!e->gameObject()->activeInHierarchy()) continue;  // not in this room at all
    SCOPED_TRACE(e->gameObject()->name());
    EXPECT_EQ(e->CurentTransitionState(), e == hud->backButton ? State::IN : State::OUT);
  }
  // And it takes a press.
  hud->OnBackButtonPressed();
  EXPECT_EQ(Requests::scenes, (std::vector<std::string>{"Study"}));
}

TEST_F(MainHudTest, ATutorialKeepsTheControlsOutUntilItEnds) {
  // The HUD hears of the tutorial while it is still hidden, so the show that follows already holds
  // its elements out and silent.
  EventManager::ActivityEvents().StartTutorial(nullptr, nullptr);
  ShowIn("Clockwork");
  game.platform.RunSeconds(1.5f);
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::OUT);
  EXPECT_EQ(MoveInSounds(), 0);
  EventManager::ActivityEvents().EndTutorial("Balloon", nullptr);
  game.platform.RunSeconds(1.5f);
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::IN);
  EXPECT_EQ(MoveInSounds(), 1);
  EXPECT_TRUE(game.log->Contains("MainHud: OnTutorialStart"));
  EXPECT_TRUE(game.log->Contains("MainHud: OnTutorialEnd"));
}

TEST_F(MainHudTest, TheCoinDisplayAloneStaysWhereItIs) {
  ShowIn("Clockwork");
  game.platform.RunSeconds(1.5f);
  hud->ShowOnlyBrainCoinDisplay();
  // Checked at once and again a second later: the display must neither leave nor start its move
  // over while the back button goes.
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::IN);
  EXPECT_EQ(hud->backButton->CurentTransitionState(), State::MOVING_OUT);
  game.platform.RunSeconds(1.f);
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::IN);

  // Out, it comes in.
  hud->MoveElementsOut();
  game.platform.RunSeconds(1.f);
  hud->ShowOnlyBrainCoinDisplay();
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::MOVING_IN);
}

TEST_F(MainHudTest, ACelebrationsEndBringsOnlyTheBackButtonIn) {
  ShowIn("Clockwork");
  game.platform.RunSeconds(1.5f);
  // Completion clears the screen in 0.5 s; the end of the celebration then restores the back
  // button alone, leaving the coin display out.
  EventManager::ActivityEvents().LevelCompleted("Balloon", nullptr, 50, 3);
  game.platform.RunSeconds(1.f);
  EXPECT_EQ(hud->backButton->CurentTransitionState(), State::OUT);
  EventManager::ActivityEvents().LevelCelebrationCompleted("Balloon", nullptr, 50, 3);
  game.platform.RunSeconds(1.5f);
  EXPECT_EQ(hud->backButton->CurentTransitionState(), State::IN);
  EXPECT_EQ(hud->brainCoinDisplay->CurentTransitionState(), State::OUT);
}
