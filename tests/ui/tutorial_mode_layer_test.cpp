/*
 * Checks the layer that dims the screen and lowers the sound during a tutorial, and restarts the
 * tutorial after repeated refusals. The fixture starts and ends tutorials through the activity
 * events, as the layer hears of them that way, and records the pause and restart requests that
 * come back. Time is stepped by the test platform, with clips of known length, so each wait can be
 * bracketed from both sides. Fake activities supply the level number, where 0 stands for free
 * play.
 */
#include "ui/tutorial_mode_layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/tutorial_item.h"
#include "engine/engine.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/ui/fake_activities.h"
#include "tests/ui/menu_test_support.h"
#include "ui/menu_manager.h"

namespace {

// The restart waits for this clip to play out, so the tests derive their waiting times from it.
constexpr float kInterruptionLength = 2.f;

class TutorialModeLayerTest : public ::testing::Test {
 protected:
  // The two mixer groups get different volumes, so a test can tell whether each returns to its own
  // value. The listeners only record requests; nothing here really pauses or restarts a tutorial.
  TutorialModeLayerTest() {
    MenuManager::Instance();
    game.MakeService([](AudioManager& audio) {
      audio.mixerGroupDefaultVolumes = {{"Background", 0.f}, {"SoundEffect", -10.f}};
      audio.globalAudioEvents.push_back(
          audio_test::Event("UI_Deny", {audio_test::Clip("UI_Deny", 0.1f)}));
      audio.globalAudioEvents.push_back(audio_test::Event(
          "TutorialInterrupted", {audio_test::Clip("TutorialInterrupted", kInterruptionLength)}));
    });
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.RequestTutorialPauseEvent.Add(
        [this](const std::string& name, Level*) { pauses.push_back(name); });
    ev.RequestTutorialRestartEvent.Add(
        [this](const std::string& name, Level*) { restarts.push_back(name); });
  }
  // The vignette starts at alpha 0, so any alpha above that comes from the layer's own fade.
  TutorialModeLayer* MakeLayer(engine::Transform* parent = nullptr) {
    return test_support::BuildMenu<TutorialModeLayer>(
        "TutorialModeLayer",
        [](TutorialModeLayer& layer) {
          auto* vignette = engine::CreateGameObject("Vignette", layer.transform())
                               ->AddComponent<engine::CanvasGroup>();
          vignette->alpha = 0.f;
          layer.vignetteGroup = engine::Ref<engine::CanvasGroup>(vignette);
        },
        parent);
  }
  void StartTutorial(const std::string& activity) {
    tutorial.ActvitiyName = activity;
    EventManager::ActivityEvents().StartTutorial(&tutorial, nullptr);
  }
  // The layer's tap area: a refusal, then the restart check.
  void Refuse(TutorialModeLayer* layer, int times) {
    for (int i = 0; i < times; ++i) {
      layer->OnDenyClickPressed();
      layer->DoRestartSequence();
    }
  }
  float Volume(const char* group) {
    return AudioManager::Instance()->GetMixerGroupCurrentVolume(group);
  }

  audio_test::AudioWorld game;
  test_support::FakeActivities activities;
  TutorialItem tutorial;
  std::vector<std::string> pauses;
  std::vector<std::string> restarts;
};

// The sixth refusal asks for the pause at once and for the restart only after the clip and a short
// extra wait: none 2.5 s later, one after 3 s. The Pendulum's tutorial gets neither request.
TEST_F(TutorialModeLayerTest, TheSixthRefusalRestartsTheTutorialOnceAndThePendulumsNever) {
  struct Case {
    std::string activity;
    int restarts;
  };
  for (const Case& c : {Case{"TellingTime", 1}, Case{"Balloon", 1}, Case{"Pendulum", 0}}) {
    SCOPED_TRACE(c.activity);
    pauses.clear();
    restarts.clear();
    TutorialModeLayer* layer = MakeLayer();
    activities.Add("TellingTime", 3);
    StartTutorial(c.activity);
    Refuse(layer, 5);
    EXPECT_TRUE(pauses.empty());
    Refuse(layer, 1);
    EXPECT_EQ(pauses.size(), static_cast<size_t>(c.restarts));
    game.platform.RunSeconds(kInterruptionLength + 0.5f);
    EXPECT_TRUE(restarts.empty());
    game.platform.RunSeconds(0.5f);
    EXPECT_EQ(restarts.size(), static_cast<size_t>(c.restarts));
    // Six more refusals are still counted, up to 12, but do not bring a second restart within the
    // same tutorial.
    Refuse(layer, 6);
    game.platform.RunSeconds(kInterruptionLength + 1.f);
    EXPECT_EQ(restarts.size(), static_cast<size_t>(c.restarts));
    EXPECT_EQ(layer->numTimesDenied, 12);
    EventManager::ActivityEvents().EndTutorial(c.activity, nullptr);
    // Each case gets a layer of its own, so its count of refusals starts from zero.
    engine::Destroy(layer->gameObject());
    game.platform.RunFrames(1);
  }
}

TEST_F(TutorialModeLayerTest, ATutorialEndBeforeTheInterruptionIsOverCancelsTheRestart) {
  TutorialModeLayer* layer = MakeLayer();
  StartTutorial("TellingTime");
  Refuse(layer, 6);
  // The tutorial ends while the 2 s clip is still playing. Waiting 3 s passes the time at which
  // the restart would have been requested.
  EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr);
  game.platform.RunSeconds(kInterruptionLength + 1.f);
  EXPECT_TRUE(restarts.empty());
}

// The volumes change at once on both start and end, while the vignette takes time: partly faded
// after 0.5 s, complete after 1.25 s.
TEST_F(TutorialModeLayerTest, TheVignetteFadesInAndOutWhileTheMusicIsLowered) {
  TutorialModeLayer* layer = MakeLayer();
  const float background = Volume("Background");
  const float effects = Volume("SoundEffect");
  StartTutorial("TellingTime");
  EXPECT_TRUE(layer->IsVisible());
  // The loudness is scaled as a distance above -80: 80 * 0.35 - 80 = -52 for the background and 70
  // * 0.35 - 80 = -55.5 for the effects.
  EXPECT_FLOAT_EQ(Volume("Background"), (0.f + 80.f) * 0.35f - 80.f);
  EXPECT_FLOAT_EQ(Volume("SoundEffect"), (-10.f + 80.f) * 0.35f - 80.f);
  game.platform.RunSeconds(0.5f);
  EXPECT_GT(layer->vignetteGroup->alpha, 0.f);
  EXPECT_LT(layer->vignetteGroup->alpha, 1.f);
  game.platform.RunSeconds(0.75f);
  EXPECT_EQ(layer->vignetteGroup->alpha, 1.f);

  EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr);
  EXPECT_FLOAT_EQ(Volume("Background"), background);
  EXPECT_FLOAT_EQ(Volume("SoundEffect"), effects);
  game.platform.RunSeconds(0.5f);
  // The layer has to stay visible while its vignette fades out, although the sound is already
  // back.
  EXPECT_TRUE(layer->IsVisible());
  game.platform.RunSeconds(0.75f);
  EXPECT_FALSE(layer->IsVisible());
}

TEST_F(TutorialModeLayerTest, FreePlaysTutorialIsNotDimmed) {
  TutorialModeLayer* layer = MakeLayer();
  const float background = Volume("Background");
  // Level 0 makes the activity free play, which is why the same tutorial neither shows the layer
  // nor lowers the sound.
  activities.Add("TellingTime", 0);
  StartTutorial("TellingTime");
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_FLOAT_EQ(Volume("Background"), background);
}

// However the layer goes, it must hand back the volumes it lowered, since the tutorial's end may
// come when it is no longer there to do so.
TEST_F(TutorialModeLayerTest, TheDimmedGroupsComeBackWhenTheLayerGoesMidTutorial) {
  enum class Way { Hidden, Disabled, SceneChanged };
  engine::SceneManager::RegisterScene("Room", [this](engine::Scene&) { MakeLayer(); });
  engine::SceneManager::RegisterScene("Study", [](engine::Scene&) {});
  for (Way way : {Way::Hidden, Way::Disabled, Way::SceneChanged}) {
    SCOPED_TRACE(static_cast<int>(way));
    const float background = Volume("Background");
    engine::SceneManager::LoadScene("Room", engine::LoadSceneMode::Single);
    TutorialModeLayer* layer = MenuManager::Instance()->GetMenu<TutorialModeLayer>();
    ASSERT_NE(layer, nullptr);
    StartTutorial("TellingTime");
    ASSERT_TRUE(layer->IsDimming());
    switch (way) {
      case Way::Hidden:
        MenuManager::Instance()->HideMenu<TutorialModeLayer>();
        break;
      case Way::Disabled:
        layer->SetEnabled(false);
        break;
      case Way::SceneChanged:
        engine::SceneManager::LoadScene("Study", engine::LoadSceneMode::Single);
        break;
    }
    game.platform.RunFrames(1);
    // Compared with the fixed -10 and not with a value read in this pass, so a group left lowered
    // by an earlier pass would be noticed.
    EXPECT_FLOAT_EQ(Volume("SoundEffect"), (-10.f + 80.f) - 80.f);
    EXPECT_FLOAT_EQ(Volume("Background"), background);
    // Ends the tutorial after the check, so that the end event cannot be what restored the
    // volumes.
    EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr);
  }
}

}  // namespace
