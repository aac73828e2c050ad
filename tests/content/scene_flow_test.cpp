// The scene flow of the real game, headless and from an empty process: the start-up through the
// splash screens, the loads and the landing to free play; then a round trip to the study and back
// by taps on the HUD's back button and on the study's door.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "activities/free_style_level.h"
#include "activities/telling_time_activity.h"
#include "content/audio_catalogue.h"
#include "content/content.h"
#include "content/scene_builders.h"
#include "core/flow/global_manager.h"
#include "core/flow/scene_transition_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/timed_log.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"
#include "ui/scene_title_card.h"
#include "ui/transition_element.h"

namespace {

using State = ESceneTransistionState;
constexpr double kFrame = 1.0 / 30.0;
constexpr double kSlack = kFrame + 1e-3;

class SceneFlow : public test_support::HeadlessGameTest {
 protected:
  SceneFlow() : HeadlessGameTest({.seed = 42}) {
    engine::SceneManager::sceneLoaded().Add(
        [this](engine::Scene* scene, engine::LoadSceneMode) { loads.push_back(scene->name()); });
    test_support::StartTheGame();
  }
  static SceneTransitionManager* Sequencer() {
    return SceneTransitionManager::Exists() ? SceneTransitionManager::Instance() : nullptr;
  }
  static bool Waiting() {
    return Sequencer() && Sequencer()->CurrentState() == State::WAITING &&
           !GameStatus::GetInstance().InSceneTransition();
  }
  static bool InFreePlay() {
    return dynamic_cast<FreeStyleLevel*>(TellingTimeActivity::currentLevel()) != nullptr;
  }
  static bool BackButtonIn() {
    MainHud* hud = MainHud::GetInstance();
    TransitionElement* back = hud ? hud->backButton.get() : nullptr;
    return back && back->gameObject()->activeInHierarchy() &&
           back->CurentTransitionState() == TransitionElement::ETransitionState::IN;
  }
  // Down and up on one spot of the screen.
  void Tap(engine::Vector2 at) {
    platform.input().Press(platform.nextFrame(), at);
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  }
  void TapTheBackButton() {
    auto* image = MainHud::GetInstance()->backButton->GetComponent<engine::UIElement>();
    Tap(image->screenRect().center());
  }
  void TapTheStudyDoor() {
    engine::GameObject* door = world.Find("TellingTimeDoor");
    ASSERT_NE(door, nullptr);
    const engine::Vector3 s =
        engine::Camera::main()->WorldToScreenPoint(door->transform()->position());
    Tap({s.x, s.y});
  }
  // Settled in a room: the change has ended, the guide stands, the camera rests.
  void RunUntilSettled() {
    ASSERT_TRUE(platform.RunUntil(
        [] {
          const CMCamera* camera = CameraManager::GetCamera("Main Camera");
          return Waiting() && CharacterMovementManager::Exists() &&
                 !CharacterMovementManager::Instance()->IsMovingToNewLocation() && camera &&
                 !camera->IsDoingTransition();
        },
        30 * 20));
  }
  // Game seconds of the first line beginning with `head` at or after line `from`.
  double At(const std::string& head, size_t from = 0) const {
    auto i = timed.Find(head, from);
    return i ? timed.Lines()[*i].time : -1.0;
  }
  double RealAt(const std::string& head, size_t from = 0) const {
    auto i = timed.Find(head, from);
    return i ? timed.Lines()[*i].realTime : -1.0;
  }
  void ExpectNoErrorButTheLandingCamera() {
    for (const engine::LogRecord& r : log->Records())
      if (r.text != test_support::LANDING_CAMERA_ERROR) {
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
      }
    EXPECT_EQ(log->Count(test_support::LANDING_CAMERA_ERROR), 1);
  }
  // Checks one change's title card and curtains against its announcement; the change's request is
  // the first after line `from`.
  void ExpectCardAndCurtainsFollowTheVoice(size_t from, const std::string& title) {
    const size_t request = *timed.Find("SceneTransitionManager: 1.", from);
    const double closing = At("SceneTransitionManager: 2.", request);
    const double loaded = At("SceneTransitionManager: 6.", request);
    // The announcement: the spoken line played with its 0.75 s delay.
    std::string voice;
    for (size_t i = request; i < timed.Lines().size(); ++i) {
      const std::string& t = timed.Lines()[i].text;
      const std::string head = "AudioManager: PlaySfx, audio clip [";
      if (t.rfind(head, 0) == 0 && t.find("isSpoken [True]") != std::string::npos &&
          t.find("delay [0.75]") != std::string::npos) {
        voice = t.substr(head.size(), t.find(']') - head.size());
        break;
      }
    }
    ASSERT_FALSE(voice.empty());
    const float length = AudioManager::Instance()->GetGlobalClip(voice)->length();
    const double voiceEnd = closing + 0.75 + length - 1.5;
    const double cardGone = At("MenuManager: Hiding menu [SceneTitleCard].", request);
    const double woosh = At("SceneTransitionManager: 7.", request);
    EXPECT_NEAR(cardGone, std::max(loaded, voiceEnd - 0.65), kSlack) << voice;
    // Open 0.65 s after the card: the curtains' 1.4 s and their 1.5 s report follow.
    EXPECT_NEAR(woosh - cardGone, 0.65 + 1.4 + 1.5, 2 * kSlack);
    EXPECT_EQ(cardTitles.back(), title);
  }

  test_support::TimedLog timed;
  std::vector<std::string> loads;
  std::vector<std::string> cardTitles;
};

}  // namespace

TEST_F(SceneFlow, StartsFromAnEmptyProcessThroughTheSplashScreensToFreePlay) {
  // The global scene is asked for once, 2.55 s after the sound splash opened.
  std::optional<double> globalRequested;
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        if (!globalRequested && engine::SceneManager::IsSceneLoading(Scenes::Global))
          globalRequested = world.time().unscaledTime;
        return InFreePlay() && Waiting();
      },
      test_support::START_UP_FRAMES));
  ASSERT_TRUE(globalRequested);

  // The video's end plus a second, then the sound splash; the loading image as it moves out.
  const double soundSplash = RealAt("MenuManager: Showing menu [SoundSplash].");
  EXPECT_NEAR(soundSplash, 3.5 + 1.0, kSlack);
  EXPECT_NEAR(RealAt("MenuManager: Showing menu [LoadingImage].") - soundSplash, 2.05, kSlack);
  EXPECT_NEAR(*globalRequested - soundSplash, 2.55, kSlack);
  EXPECT_EQ(world.FindObjectsOfType<GlobalManager>().size(), 1u);

  // The start-up scene, the global scene, the shared scenes, then the landing room.
  EXPECT_EQ(loads, (std::vector<std::string>{Scenes::SplashScreen, Scenes::Global,
                                             Scenes::Shared_Code, Scenes::Shared_Theatre,
                                             Scenes::Shared_UI, Scenes::TellingTime}));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName(Scenes::SplashScreen));

  // The landing steps, once; the curtains open 0.65 s after the sequencer joins.
  EXPECT_EQ(log->Count("<color=green>LogEvent: GameStarted</color>"), 1);
  EXPECT_EQ(timed.Count("SceneTransitionManager: 6. Load scene conpleted  ["), 1);
  EXPECT_NEAR(
      At("AudioManager: PlaySfx, audio clip [CurtainWoosh]") - At("SceneTransitionManager: 6."),
      0.65, kSlack);

  EXPECT_TRUE(timed.InOrder({
      "MenuManager: Showing menu [SoundSplash].",
      "MenuManager: Showing menu [LoadingImage].",
      "<color=green>LogEvent: SetGlobalSceneReady</color>",
      "MenuManager: Hiding menu [LoadingImage].",
      "<color=green>LogEvent: GameStarted</color>",
      "SceneTransitionManager: 6. Load scene conpleted  [",
      "<color=green>LogEvent: CurtainsOpened</color>",
      "SceneTransitionManager: 7. Curtains opened [",
      "<color=green>LogEvent: SceneReady</color>",
      "<color=green>LogEvent: RequestActivity TellingTime</color>",
      "<color=green>LogEvent: IntroFinished</color>",
      "SceneTransitionManager: 8. Transition complete [",
      "MainHud: OnShow",
  }));
  // Free play with the HUD.
  ASSERT_NE(MainHud::GetInstance(), nullptr);
  EXPECT_TRUE(MainHud::GetInstance()->IsVisible());
  EXPECT_EQ(GameStatus::GetInstance().CurrentState(), GameStatus::State::RESUMED);
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);
  ExpectNoErrorButTheLandingCamera();
}

TEST_F(SceneFlow, ARoundTripToTheStudyAndBackByTaps) {
  ASSERT_TRUE(
      platform.RunUntil([] { return InFreePlay() && Waiting(); }, test_support::START_UP_FRAMES));
  auto* card = MenuManager::Instance()->GetMenu<SceneTitleCard>();
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(platform.RunUntil([] { return BackButtonIn(); }, 30 * 5));
  RunUntilSettled();
  AudioManager* audio = AudioManager::Instance();
  EXPECT_TRUE(audio->HasLoadedGroup(AudioCatalogue::TELLING_TIME_GROUP));

  // To the study by the HUD's back button.
  const size_t first = timed.Lines().size();
  TapTheBackButton();
  EXPECT_EQ(Sequencer()->CurrentState(), State::SCENE_OUTRO);
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), Scenes::Study);
  std::vector<State> states;
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        if (card->IsVisible() &&
            (cardTitles.empty() || cardTitles.back() != card->sceneTitle->text))
          cardTitles.push_back(card->sceneTitle->text);
        const State s = Sequencer()->CurrentState();
        if (states.empty() || states.back() != s) states.push_back(s);
        return Waiting();
      },
      30 * 30));
  EXPECT_EQ(states, (std::vector<State>{State::SCENE_OUTRO, State::CLOSING_CURTAINS,
                                        State::UNLOADING_OLD_SCENE, State::CLEAR_MEMORY,
                                        State::LOADING_NEW_SCENE, State::OPENING_CURTAINS,
                                        State::SCENE_INTRO, State::WAITING}));
  ExpectCardAndCurtainsFollowTheVoice(first, "Sagacious Stage");
  EXPECT_TRUE(SceneUtils::IsSceneLoadedByName(Scenes::Study));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName(Scenes::TellingTime));
  EXPECT_TRUE(audio->HasLoadedGroup(AudioCatalogue::STUDY_GROUP));
  EXPECT_FALSE(audio->HasLoadedGroup(AudioCatalogue::TELLING_TIME_GROUP));
  EXPECT_EQ(GameStatus::GetInstance().PreviousScene(), Scenes::TellingTime);
  // The study has no way back; the HUD shows without its back button.
  EXPECT_TRUE(MainHud::GetInstance()->IsVisible());
  EXPECT_FALSE(MainHud::GetInstance()->backButton->gameObject()->activeSelf());
  EXPECT_EQ(TellingTimeActivity::Instance(), nullptr);

  // And back by the study's door.
  RunUntilSettled();
  const size_t second = timed.Lines().size();
  TapTheStudyDoor();
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), Scenes::TellingTime);
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        if (card->IsVisible() &&
            (cardTitles.empty() || cardTitles.back() != card->sceneTitle->text))
          cardTitles.push_back(card->sceneTitle->text);
        return Waiting() && InFreePlay();
      },
      30 * 30));
  ExpectCardAndCurtainsFollowTheVoice(second, "The Cadence of Clocks");
  EXPECT_TRUE(audio->HasLoadedGroup(AudioCatalogue::TELLING_TIME_GROUP));
  EXPECT_FALSE(audio->HasLoadedGroup(AudioCatalogue::STUDY_GROUP));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName(Scenes::Study));
  // No second landing: the game started once, and the loading image was hidden once.
  EXPECT_EQ(log->Count("<color=green>LogEvent: GameStarted</color>"), 1);
  EXPECT_EQ(log->Count("MenuManager: Hiding menu [LoadingImage]."), 1);
  EXPECT_EQ(timed.Count("SceneTransitionManager: 1. ChangeScene started"), 2);
  // Each change flew the camera out along one of its flights and back.
  EXPECT_EQ(timed.Count("CMCamera.DoTransition. Cam: [Main Camera]. Trans: [SceneChange_"), 4);
  ExpectNoErrorButTheLandingCamera();
}

// The other road: the age entry (not in the game yet) would open the narration instead of the
// splash. The narration loads "Global" and waits for the study; but the landing room arrives
// first, hands the game over itself and unloads the start-up scene with the narration in it,
// before any study is loaded. The game goes on in the telling-time room as on the splash road.
TEST(SceneFlowNarration, TheLandingRoomTakesOverAndTheNarrationGoesWithTheStartUpScene) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  test_support::TimedLog timed;
  RegisterContent();
  engine::SceneManager::RegisterScene(Scenes::SplashScreen, [](engine::Scene& scene) {
    BuildSplashScreenScene(scene);
    for (engine::GameObject* root : scene.GetRootGameObjects())
      if (auto* registry = root->GetComponent<MenuManager>())
        registry->startingMenus = {Globals::MENU_INTRO_NARRATION};
  });
  LoadFirstScene();
  ASSERT_TRUE(platform.RunUntil(
      [] { return dynamic_cast<FreeStyleLevel*>(TellingTimeActivity::currentLevel()) != nullptr; },
      test_support::START_UP_FRAMES));
  // No splash video or sound splash: "Global" half a second in, after the fade.
  EXPECT_FALSE(timed.Find("MenuManager: Showing menu [SoundSplash]."));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName(Scenes::SplashScreen));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName(Scenes::Study));
  EXPECT_EQ(MenuManager::Instance()->GetMenu(Globals::MENU_INTRO_NARRATION), nullptr);
  // Global scene ready came from the landing alone; the narration never handed over.
  EXPECT_EQ(log->Count("<color=green>LogEvent: SetGlobalSceneReady</color>"), 1);
  EXPECT_EQ(log->Count("<color=green>LogEvent: GameStarted</color>"), 1);
  for (const engine::LogRecord& r : log->Records())
    if (r.text != test_support::LANDING_CAMERA_ERROR) {
      EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
    }
}
