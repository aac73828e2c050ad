/*
 * Runs a scene sequencer through whole room changes in a headless game with a fixed 0.05 s step,
 * checking its states, its log lines and its timing. Tests call SetUp with an announcement length,
 * mostly Land next to bring the sequencer to WAITING, then ChangeScene, and run frames until
 * WAITING returns. Events raised on the way are gathered in the fixture's fields, while times are
 * read from log lines. The exact wording of those lines therefore matters to the tests as much as
 * the states do.
 */
#include "core/flow/scene_transition_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/curtains_controller.h"
#include "core/events/event_manager.h"
#include "core/flow/scene_control.h"
#include "core/game_status.h"
#include "core/scenes.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "presentation/audio_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/timed_log.h"
#include "tests/ui/menu_test_support.h"
#include "ui/main_hud.h"
#include "ui/scene_title_card.h"

namespace {

using State = ESceneTransistionState;

// Game seconds per frame. A change is seen only on a frame boundary, so the timing checks allow
// one step plus 1e-3 for rounding.
constexpr float kStep = 0.05f;
constexpr float kIntro = 0.5f;
constexpr float kOutro = 0.5f;
// The curtains here have no animation: each report follows its 1.5 s delay.
constexpr float kCurtainReport = 1.5f;

// The fixture clears engine::Resources before and after each test, because that store is static
// and would otherwise carry its contents from one test into the next. The fixed seed makes the
// random choice of announcement repeatable.
class SceneTransitionManagerTest : public test_support::HeadlessGameTest {
 protected:
  SceneTransitionManagerTest() : HeadlessGameTest({.step = kStep, .seed = 1}) {
    engine::Resources::Clear();
  }
  ~SceneTransitionManagerTest() override { engine::Resources::Clear(); }

  // The run's services; the rooms' announcements last `voice` seconds.
  void SetUp(float voice) {
    engine::GameObject* audioGo = engine::CreateGameObject("AudioManager");
    // The object stays inactive while its events are added, so that the manager first becomes
    // active with a complete list.
    audioGo->SetActive(false);
    AudioManager* audio = audioGo->AddComponent<AudioManager>();
    // Study and TellingTime get two announcements each, one Scene and one Transition. Shop gets
    // none, and the test of a room without an announcement depends on that.
    for (const char* id :
         {"SceneStudy", "TransitionStudy", "SceneTellingTime", "TransitionTellingTime"}) {
      auto e = audio_test::Event(id, {audio_test::Clip(id, voice)});
      e->IsSpokenAudio = true;
      audio->globalAudioEvents.push_back(e);
    }
    for (const char* id : {"CurtainWoosh", "UIMoveIn"})
      audio->globalAudioEvents.push_back(audio_test::Event(id, {audio_test::Clip(id, 0.5f)}));
    audioGo->SetActive(true);
    // The builder runs later, when the room is loaded, so it captures the loop's pointer by value.
    // A reference to the loop variable would dangle by then.
    for (const char* room : {Scenes::TellingTime, Scenes::Study, Scenes::Shop})
      engine::SceneManager::RegisterScene(room, [room](engine::Scene&) {
        auto* control =
            engine::CreateGameObject(std::string(room) + "Control")->AddComponent<SceneControl>();
        control->SceneIntroTime = kIntro;
        control->SceneOutroTime = kOutro;
      });
    // The theatre holds the curtains and the sequencer, and it must be loaded before Land, which
    // calls through the sequencer pointer set here.
    engine::SceneManager::RegisterScene(Scenes::Shared_Theatre, [](engine::Scene&) {
      engine::CreateGameObject("Curtains")->AddComponent<CurtainsController>();
      sequencer = engine::CreateGameObject("SceneTransitionManager")
                      ->AddComponent<SceneTransitionManager>();
    });
    engine::SceneManager::LoadScene(Scenes::Shared_Theatre);
    hud = test_support::BuildMenu<MainHud>("MainHud");
    card = test_support::BuildMenu<SceneTitleCard>("SceneTitleCard", [](SceneTitleCard& m) {
      test_support::MenuElement(m.transform(), "Banner", 0.5f, 0.5f);
      m.sceneTitle =
          engine::CreateGameObject("SceneName_text", m.transform())->AddComponent<engine::Label>();
    });
    // These listeners are added before Land, so the landing's ready report is counted too. The
    // landing raises no change event, which leaves `changes` empty until a test asks for a change.
    EventManager::SceneEvents().ChangeSceneEvent.Add(
        [this](const std::string& scene) { changes.push_back(scene); });
    EventManager::SceneEvents().SceneReadyEvent.Add([this] { ++ready; });
  }
  // The landing: the first room loaded outside the sequencer joins it at the loaded step.
  void Land(const char* room = Scenes::TellingTime) {
    // Loading directly bypasses ChangeScene, so GameStatus must be told the room by hand;
    // otherwise the next change would not know which room it is leaving.
    engine::SceneManager::LoadScene(room);
    GameStatus::GetInstance().SetCurrentScene(room);
    sequencer->DoDemoLoad();
    ASSERT_TRUE(RunUntilWaiting());
  }
  // Runs one frame before looking at the state, then gives up after a limit counted in frames: 20
  // s at 0.05 s a frame is about 400. Callers must assert the result, since running out of frames
  // is reported only through it.
  bool RunUntilWaiting(float seconds = 20.f) {
    platform.RunFrames(1);
    return platform.RunUntil([] { return sequencer->CurrentState() == State::WAITING; },
                             static_cast<int>(seconds / kStep));
  }
  bool Loaded(const char* scene) const {
    return engine::SceneManager::GetSceneByName(scene) != nullptr;
  }
  // Searching backwards from position 0 can match only at the very start of the text, so lines
  // that merely mention the prefix further on are left out.
  std::vector<std::string> SequencerLines() {
    std::vector<std::string> out;
    for (const std::string& t : log->Texts())
      if (t.rfind(SceneTransitionManager::LOG_PREFIX, 0) == 0) out.push_back(t);
    return out;
  }
  // Seconds of game time at which the first line beginning with `head` after the change's
  // request was written.
  double TimeAfterRequest(const std::string& head) const {
    // The search begins at the request's line because the landing has already logged some of the
    // same lines, such as CurtainsOpened. A result of -1 means that `head` was not found.
    auto request = timed.Find("SceneTransitionManager: 1.");
    auto at = timed.Find(head, request.value_or(0));
    return at ? timed.Lines()[*at].time : -1.0;
  }
  void ExpectCardAndCurtainTiming(float voice) {
    SetUp(voice);
    Land();
    sequencer->ChangeScene(Scenes::Study);
    ASSERT_TRUE(RunUntilWaiting());
    const double closing = TimeAfterRequest("SceneTransitionManager: 2.");
    const double loaded = TimeAfterRequest("SceneTransitionManager: 6.");
    const double cardGone = TimeAfterRequest("MenuManager: Hiding menu [SceneTitleCard].");
    const double opened = TimeAfterRequest("<color=green>LogEvent: CurtainsOpened</color>");
    // The announcement starts 0.75 s after the curtains begin to close; the card goes 0.65 s
    // before its end less 1.5 s, but never before the load, and the curtains 0.65 s after it.
    const double voiceEnd = closing + 0.75 + voice - 1.5;
    // The later of the two times wins. The card waits for the load even if the voice is over, and
    // waits for the voice even if the room is already loaded.
    const double expectedCard = std::max(loaded, voiceEnd - 0.65);
    EXPECT_NEAR(cardGone, expectedCard, kStep + 1e-3);
    // The opened report comes 1.5 s after the curtains start to move, so that delay is taken off
    // to get the moment of opening.
    EXPECT_NEAR(opened - kCurtainReport, expectedCard + 0.65, kStep + 1e-3);
  }

  test_support::TimedLog timed;
  // Static so that the captureless scene builder and the state predicates can reach it. Each SetUp
  // loads the theatre again and replaces it.
  static inline SceneTransitionManager* sequencer = nullptr;
  MainHud* hud = nullptr;
  SceneTitleCard* card = nullptr;
  std::vector<std::string> changes;
  int ready = 0;
};

}  // namespace

// A refusal must leave no trace: no log line, no event and no change of status. Each case sets one
// obstacle, asks for a scene and then removes the obstacle, so the next case is refused for its
// own reason alone.
TEST_F(SceneTransitionManagerTest, RefusesSilentlyUnlessItCanStart) {
  SetUp(2.f);
  Land();
  struct Case {
    const char* what;
    const char* scene;
    std::function<void(bool)> block;
  };
  // The first case needs no obstacle, since the requested room is itself the reason. The others
  // ask for Study, which would be accepted if nothing stood in the way.
  const Case cases[] = {
      {"the current scene", Scenes::TellingTime, [](bool) {}},
      {"a change under way", Scenes::Study,
       [](bool on) {
         sequencer->SetCurrentState(on ? State::UNLOADING_OLD_SCENE : State::WAITING);
       }},
      {"the questions screens", Scenes::Study,
       [](bool on) {
         if (on) {
           QAManager::Instance()->ShowQAMenu();
         } else {
           QAManager::Instance()->OnQAMenuClosed();
         }
       }},
      {"the outfit menu", Scenes::Study, [](bool on) { OutfitManager::IsOutfitMenuShowing = on; }},
      {"an outfit unlock", Scenes::Study, [](bool on) { OutfitManager::IsDoingOutfitUnlock = on; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.block(true);
    // Cleared after the obstacle is set, so that anything logged while opening a screen is not
    // taken for output of the refusal.
    log->Clear();
    sequencer->ChangeScene(c.scene);
    EXPECT_TRUE(log->Texts().empty());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), Scenes::TellingTime);
    EXPECT_FALSE(GameStatus::GetInstance().InSceneTransition());
    c.block(false);
  }
  EXPECT_EQ(sequencer->CurrentState(), State::WAITING);
}

TEST_F(SceneTransitionManagerTest, RefusesASceneTheCatalogueDoesNotKnowWithAnError) {
  SetUp(2.f);
  Land();
  // No scene of this name is registered. Unlike the refusals above, this one is logged, but it too
  // leaves the state, the events and the current scene untouched.
  sequencer->ChangeScene("Attic");
  EXPECT_TRUE(log->Contains(
      "SceneTransitionManager: Unable to find scene [Attic] in the catalogue. Cannot change "
      "scene."));
  EXPECT_EQ(sequencer->CurrentState(), State::WAITING);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), Scenes::TellingTime);
}

TEST_F(SceneTransitionManagerTest, AChangeRunsEveryStepInOrder) {
  SetUp(2.f);
  Land();
  ASSERT_TRUE(hud->IsVisible());
  // Counted after the landing, so the later comparison with `collections + 1` shows that the
  // change itself collects exactly once.
  const int collections = engine::Resources::GarbageCollections();
  log->Clear();

  sequencer->ChangeScene(Scenes::Study);
  // No frame has run since the request, so the state, the event and the status must all have been
  // updated inside ChangeScene itself.
  EXPECT_EQ(sequencer->CurrentState(), State::SCENE_OUTRO);
  EXPECT_EQ(changes, std::vector<std::string>{Scenes::Study});
  GameStatus& status = GameStatus::GetInstance();
  EXPECT_EQ(status.CurrentScene(), Scenes::Study);
  EXPECT_EQ(status.PreviousScene(), Scenes::TellingTime);
  EXPECT_TRUE(status.InSceneTransition());
  EXPECT_EQ(status.CurrentState(), GameStatus::State::LOADING);

  // The leaving room's outro, then the curtains close behind the card.
  platform.RunSeconds(kOutro + kStep);
  EXPECT_EQ(sequencer->CurrentState(), State::CLOSING_CURTAINS);
  EXPECT_TRUE(card->IsVisible());
  // The card carries a display title for the room, not the scene's name.
  EXPECT_EQ(card->sceneTitle->text, "Sagacious Stage");
  platform.RunSeconds(1.f);
  EXPECT_FALSE(hud->IsVisible());

  ASSERT_TRUE(RunUntilWaiting());
  EXPECT_TRUE(Loaded(Scenes::Study));
  EXPECT_FALSE(Loaded(Scenes::TellingTime));
  // Rooms are loaded beside the theatre and do not replace it, so the theatre is still the active
  // scene after the change.
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), Scenes::Shared_Theatre);
  EXPECT_EQ(engine::Resources::GarbageCollections(), collections + 1);
  EXPECT_FALSE(status.InSceneTransition());
  EXPECT_EQ(status.CurrentState(), GameStatus::State::RESUMED);
  EXPECT_FALSE(card->IsVisible());
  EXPECT_TRUE(hud->IsVisible());
  EXPECT_EQ(ready, 2);  // the landing's and this change's

  const std::vector<std::string> lines = SequencerLines();
  // Each head stops before the part that varies and is compared as a prefix. Spelling and spacing
  // must match the sequencer's lines exactly.
  const std::vector<std::string> heads = {
      "SceneTransitionManager: 1. ChangeScene started.Playing scene outro.",
      "SceneTransitionManager: 2. Outro finished [",
      "SceneTransitionManager: 3. Curtains closed [",
      "SceneTransitionManager: 4. Unload old scene conpleted [",
      "SceneTransitionManager: 5. Clearing Memory conpleted [",
      "SceneTransitionManager: 6. Load scene conpleted  [",
      "SceneTransitionManager: 7. Curtains opened [",
      "SceneTransitionManager: 8. Transition complete ["};
  // The sizes must agree before the loop, which indexes `lines` by the positions in `heads`.
  ASSERT_EQ(lines.size(), heads.size());
  for (size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(lines[i].rfind(heads[i], 0), 0u) << lines[i];
  EXPECT_TRUE(log->ContainsSubstring("]. Closing curtains."));
  EXPECT_TRUE(log->ContainsSubstring("]. Showing activity start screen."));
  // The memory is cleared in two quarter seconds between the unload and the load.
  EXPECT_NEAR(*timed.SecondsBetween("SceneTransitionManager: 4.", "SceneTransitionManager: 5."),
              0.5, kStep + 1e-3);
  for (const engine::LogRecord& r : log->Records())
    EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}

// With a 1 s voice the card's time by the announcement would be 0.75 + 1 - 1.5 - 0.65 = -0.4 s
// from the start of closing. That is before the load, so the load decides.
TEST_F(SceneTransitionManagerTest, AnAnnouncementEndingBeforeTheLoadOpensTheCurtainsSoonAfterIt) {
  ExpectCardAndCurtainTiming(1.f);
}

// With a 10 s voice the card goes 0.75 + 10 - 1.5 - 0.65 = 8.6 s after closing starts, and the
// curtains begin to open at 9.25 s. Here the announcement decides, not the load.
TEST_F(SceneTransitionManagerTest, ALongAnnouncementKeepsTheCardUpUntilNearItsEnd) {
  ExpectCardAndCurtainTiming(10.f);
}

// The silent report and the logged one are of different kinds, so the single pardon belongs to the
// sequencer as a whole and not to each kind of report.
TEST_F(SceneTransitionManagerTest, TheFirstWrongStateReportIsSilentAndLaterOnesAreLogged) {
  SetUp(2.f);
  Land();
  EventManager::SceneEvents().CurtainsClosed();
  EXPECT_FALSE(log->ContainsSubstring("was not expecting it"));
  EventManager::SceneEvents().IntroFinished();
  EXPECT_TRUE(log->Contains(
      "SceneTransitionManager: OnIntroFinished was triggered but the SceneTransitionManager was "
      "not expecting it! Current state was [WAITING]. Expected state [SCENE_INTRO]"));
  EXPECT_EQ(sequencer->CurrentState(), State::WAITING);

  // A duplicated curtains-closed report during a change neither repeats the unload nor skips on.
  sequencer->ChangeScene(Scenes::Study);
  // Stopping in CLEAR_MEMORY puts the sequencer past the state that accepts a curtains-closed
  // report, so the one raised next is out of turn.
  ASSERT_TRUE(
      platform.RunUntil([] { return sequencer->CurrentState() == State::CLEAR_MEMORY; }, 200));
  EventManager::SceneEvents().CurtainsClosed();
  EXPECT_TRUE(log->Contains(
      "SceneTransitionManager: OnCurtainsClosed was triggered but the SceneTransitionManager was "
      "not expecting it! Current state was [CLEAR_MEMORY]. Expected state [CLOSING_CURTAINS]"));
  ASSERT_TRUE(RunUntilWaiting());
  EXPECT_EQ(timed.Count("SceneTransitionManager: 3. Curtains closed ["), 1);
  EXPECT_TRUE(Loaded(Scenes::Study));
}

TEST_F(SceneTransitionManagerTest, TheLandingOpensTheCurtainsSoonAfterItAndOnlyWhileWaiting) {
  SetUp(2.f);
  engine::SceneManager::LoadScene(Scenes::TellingTime);
  GameStatus::GetInstance().SetCurrentScene(Scenes::TellingTime);
  const double landed = platform.world().time().time;
  sequencer->DoDemoLoad();
  // The landing has no room to leave, so it starts directly at the opening of the curtains.
  EXPECT_EQ(sequencer->CurrentState(), State::OPENING_CURTAINS);
  EXPECT_TRUE(GameStatus::GetInstance().InSceneTransition());
  // Only the transition flag: the game state stays as it was.
  EXPECT_EQ(GameStatus::GetInstance().CurrentState(), GameStatus::State::RESUMED);
  // A second call while the curtains are opening is ignored; the single ready report at the end
  // confirms that it started nothing.
  sequencer->DoDemoLoad();
  EXPECT_EQ(sequencer->CurrentState(), State::OPENING_CURTAINS);
  ASSERT_TRUE(RunUntilWaiting());
  // No change chose a card or a flight: neither comes.
  EXPECT_FALSE(log->Contains("MenuManager: Hiding menu [SceneTitleCard]."));
  EXPECT_NEAR(
      *timed.TimeOf("<color=green>LogEvent: CurtainsOpened</color>") - kCurtainReport - landed,
      0.65, kStep + 1e-3);
  EXPECT_EQ(ready, 1);
}

TEST_F(SceneTransitionManagerTest, PicksTheSecondAnnouncementAboutThreeTimesInTen) {
  SetUp(2.f);
  int second = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) {
    // Emptied before each draw, so that a clip named by an earlier draw is not counted again.
    log->Clear();
    EXPECT_FLOAT_EQ(sequencer->PlayTransitionAudio(Scenes::Study), 2.f + 0.75f - 1.5f);
    second += log->ContainsSubstring("PlaySfx, audio clip [TransitionStudy]") ? 1 : 0;
  }
  EXPECT_NEAR(static_cast<double>(second) / kDraws, 0.3, 0.03);
}

TEST_F(SceneTransitionManagerTest, ARoomWithoutAnAnnouncementOpensWithoutWaitingForOne) {
  // The long voice makes a mistake visible: if Shop waited for an announcement of that length, the
  // card would stay until long after the load.
  SetUp(10.f);
  Land();
  sequencer->ChangeScene(Scenes::Shop);
  ASSERT_TRUE(platform.RunUntil([this] { return card->IsVisible(); }, 40));
  EXPECT_EQ(card->sceneTitle->text, "The Vault!");
  ASSERT_TRUE(RunUntilWaiting());
  EXPECT_TRUE(log->Contains("Scene has not a transition audio: Shop"));
  EXPECT_NEAR(TimeAfterRequest("MenuManager: Hiding menu [SceneTitleCard]."),
              TimeAfterRequest("SceneTransitionManager: 6."), kStep + 1e-3);
}

TEST_F(SceneTransitionManagerTest, APreviousSceneThatIsNotLoadedIsNotUnloaded) {
  SetUp(2.f);
  Land();
  // The game is somewhere no scene of that name is loaded.
  GameStatus::GetInstance().SetCurrentScene("Elsewhere");
  // The name in GameStatus, not the room really loaded, decides what is unloaded. "Elsewhere"
  // matches no loaded scene, so the unload is passed over without an error and TellingTime stays
  // loaded beside Study.
  sequencer->ChangeScene(Scenes::Study);
  ASSERT_TRUE(RunUntilWaiting());
  EXPECT_TRUE(Loaded(Scenes::Study));
  EXPECT_TRUE(Loaded(Scenes::TellingTime));
  for (const engine::LogRecord& r : log->Records())
    EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
}
