/*
 * Plays the intro and the guide's look back as a chain of delayed calls, in which each step
 * schedules the next. The delays therefore add up: with the defaults of 0, 0.5 and 3 seconds, the
 * look back is ended 3.5 seconds after the scene is ready. The chain starts only from a
 * scene-ready event received while the component is enabled.
 */
#include "presentation/background_animator.h"

#include "core/events/event_manager.h"
#include "presentation/quorin_animation_manager.h"

void BackgroundAnimator::OnEnable() {
  EventManager::SceneEvents().SceneReadyEvent.Add(this, &BackgroundAnimator::OnSceneReady);
}

void BackgroundAnimator::OnDisable() {
  EventManager::SceneEvents().SceneReadyEvent.Remove(this, &BackgroundAnimator::OnSceneReady);
}

void BackgroundAnimator::OnSceneReady() {
  Invoke("PlayIntro", startIntroDelay, &BackgroundAnimator::PlayIntro);
}

void BackgroundAnimator::PlayIntro() {
  if (engine::Animator* a = animator.get()) {
    a->SetSpeed(animSpeed);
    a->SetBool(PLAY_INTRO_PARAM, true);
  }
  if (QuorinAnimationManager::Exists())
    Invoke("LookBack", preLookBackDelay, &BackgroundAnimator::LookBack);
}

void BackgroundAnimator::LookBack() {
  // Tested again because the guide may have gone during the delay; the chain then ends here.
  if (!QuorinAnimationManager::Exists()) return;
  QuorinAnimationManager::Instance()->QueueAnimation(LOOK_BACK_PARAM, true);
  Invoke("StopLookingBack", lookBackTime, &BackgroundAnimator::StopLookingBack);
}

void BackgroundAnimator::StopLookingBack() {
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->QueueAnimation(LOOK_BACK_PARAM, false);
}
