/*
 * Bridges the wait for the global scene with a fading cover. Showing the screen starts the fade
 * and, when its time is up, the scene load; Update then polls for the study scene and plays the
 * closing timeline, whose stopped event leads to OnGameReady.
 */
#include "ui/intro_narration.h"

#include "core/events/event_manager.h"
#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "ui/sound_splash.h"

void IntroNarration::OnShow() {
  MenuBase::OnShow();
  if (engine::Image* cover = fadeImage.get()) {
    cover->gameObject()->SetActive(true);
    SetFadeAlpha(1.f, false);
  }
  MonobehavioursExtensions::Interpolate<float>(
      this, FADE_IN_TIME, [this](float alpha, bool done) { SetFadeAlpha(alpha, done); }, 1.f, 0.f,
      Interpolator::Linear);
  isFadingOut = false;
  Invoke("LoadScenes", FADE_IN_TIME, &IntroNarration::LoadScenes);
}

void IntroNarration::SetFadeAlpha(float alpha, bool notUsed) {
  (void)notUsed;
  if (engine::Image* cover = fadeImage.get()) cover->SetAlpha(alpha);
}

void IntroNarration::LoadScenes() { LoadGlobalSceneOnce(); }

void IntroNarration::Update() {
  // isFadingOut makes the closing start once per show, although the study scene stays loaded on
  // later frames.
  if (isFadingOut || !SceneUtils::IsSceneLoadedByName(Scenes::Study)) return;
  isFadingOut = true;
  engine::PlayableDirector* fade = fadePlayableDirector.get();
  if (!fade) return;
  // OnShow resets isFadingOut but not isSubscribed_, so a second show reuses the first
  // subscription instead of adding another.
  if (!isSubscribed_) {
    fade->stopped().Add(this, &IntroNarration::OnGameReady);
    isSubscribed_ = true;
  }
  fade->Play();
}

void IntroNarration::OnGameReady(engine::PlayableDirector* director) {
  (void)director;
  MenuBase::OnHide();
  if (engine::AudioListener* listener = loadingListener.get()) listener->SetEnabled(false);
  EventManager::GameEvents().SetGlobalSceneReady();
  if (SceneUtils::IsSceneLoadedByName(Scenes::SplashScreen))
    engine::SceneManager::UnloadSceneAsync(Scenes::SplashScreen);
}
