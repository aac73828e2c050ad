#include "ui/intro_narration.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/event_manager.h"
#include "core/scenes.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/timeline.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"

namespace {

class IntroNarrationTest : public test_support::HeadlessGameTest {
 protected:
  IntroNarrationTest() : HeadlessGameTest({.step = 0.05f}) {
    // These scenes are built empty: the tests only care whether they are loading or loaded.
    for (const char* scene : {Scenes::Global, Scenes::Study})
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    // Created before the splash scene loads, because that scene's builder passes it to the
    // narration.
    listener = engine::CreateGameObject("Listener")->AddComponent<engine::AudioListener>();
    engine::SceneManager::RegisterScene(Scenes::SplashScreen, [this](engine::Scene&) {
      narration =
          test_support::BuildMenu<IntroNarration>("IntroNarration", [this](IntroNarration& m) {
            engine::GameObject* cover = engine::CreateGameObject("Cover", m.transform());
            // Starts hidden, so that the test can see OnShow() bring the cover up.
            cover->SetActive(false);
            m.fadeImage = cover->AddComponent<engine::Image>();
            auto* fade = engine::CreateGameObject("Fade", m.transform())
                             ->AddComponent<engine::PlayableDirector>();
            // The one-second length sets how long the closing fade delays the handover.
            fade->playableAsset = std::make_shared<engine::TimelineAsset>("NarrationFade", 1.0);
            m.fadePlayableDirector = fade;
            m.loadingListener = listener;
          });
    });
    engine::SceneManager::LoadScene(Scenes::SplashScreen);
    EventManager::GameEvents().GlobalSceneReady.Add([this] { ++ready; });
  }
  bool Loaded(const char* scene) const {
    return engine::SceneManager::GetSceneByName(scene) != nullptr;
  }

  IntroNarration* narration = nullptr;
  engine::AudioListener* listener = nullptr;
  int ready = 0;
};

}  // namespace

TEST_F(IntroNarrationTest, FadesInLoadsGlobalAndWaitsForTheStudy) {
  std::vector<float> alphas;
  narration->OnShow();
  ASSERT_TRUE(narration->fadeImage->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(narration->fadeImage->alpha(), 1.f);
  platform.RunSeconds(0.25f);
  // Half of the fade has passed. One 0.05 s frame changes alpha by 0.1, so the tolerance allows
  // for about half a frame.
  EXPECT_NEAR(narration->fadeImage->alpha(), 0.5f, 0.06f);
  EXPECT_FALSE(engine::SceneManager::IsSceneLoading(Scenes::Global));
  platform.RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(narration->fadeImage->alpha(), 0.f);
  // The load may still be running or already be done at this point; either shows that it was
  // started after the fade.
  EXPECT_TRUE(engine::SceneManager::IsSceneLoading(Scenes::Global) || Loaded(Scenes::Global));

  // Nothing times out while the study is missing.
  platform.RunSeconds(5.f);
  EXPECT_FALSE(narration->isFadingOut);
  EXPECT_TRUE(narration->IsVisible());
  EXPECT_EQ(ready, 0);

  engine::SceneManager::LoadScene(Scenes::Study);
  platform.RunFrames(1);
  EXPECT_TRUE(narration->isFadingOut);
  // The closing fade plays for its second, then the game is handed over.
  platform.RunSeconds(0.9f);
  // At 0.9 s the one-second timeline is still playing, so the event must not have come yet; 0.2 s
  // later it has.
  EXPECT_EQ(ready, 0);
  platform.RunSeconds(0.2f);
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(listener->enabled());
  // The splash scene may take a couple of frames to unload.
  platform.RunFrames(2);
  EXPECT_FALSE(Loaded(Scenes::SplashScreen));
}

TEST_F(IntroNarrationTest, WithTheStudyAlreadyLoadedTheClosingFadeStartsOnTheFirstFrame) {
  engine::SceneManager::LoadScene(Scenes::Study);
  narration->OnShow();
  // OnShow() alone does not start the closing fade; the loaded study is noticed on the next frame.
  EXPECT_FALSE(narration->isFadingOut);
  platform.RunFrames(1);
  EXPECT_TRUE(narration->isFadingOut);
  EXPECT_EQ(narration->fadePlayableDirector->state(), engine::PlayState::Playing);
}
