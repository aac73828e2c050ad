/*
 * Plays the press animation on pointer down and asks the sequencer for the scene once the delay is
 * over, 0.5 seconds by default. The animator is optional: without it the request still goes out.
 */
#include "core/flow/scene_change_ui_button.h"

#include "core/flow/scene_transition_manager.h"
#include "presentation/single_trigger_animator.h"

void SceneChangeUIButton::Awake() { singleTriggerAnimator = GetComponent<SingleTriggerAnimator>(); }

void SceneChangeUIButton::OnPointerDown(const engine::PointerEventData& eventData) {
  (void)eventData;
  if (SingleTriggerAnimator* trigger = singleTriggerAnimator.get()) trigger->Play();
  Invoke("ChangeScene", delay, &SceneChangeUIButton::ChangeScene);
}

void SceneChangeUIButton::ChangeScene() {
  if (SceneTransitionManager* sequencer = SceneTransitionManager::Instance())
    sequencer->ChangeScene(sceneToLoadName);
}
