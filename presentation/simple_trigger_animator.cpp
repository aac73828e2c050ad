/*
 * Sets or clears the animator's play bool at once and, with doChangeEnabled, leaves the switching
 * of the animator itself to a coroutine that waits before it acts.
 */
#include "presentation/simple_trigger_animator.h"

#include "engine/gameobject.h"

void SimpleTriggerAnimator::Play() {
  ChangeEnabledLater(true);
  // The state machine holds the value until it runs.
  if (engine::Animator* a = animator.get()) a->SetBool(PLAY_KEY, true);
}

void SimpleTriggerAnimator::Stop() {
  if (engine::Animator* a = animator.get()) a->SetBool(PLAY_KEY, false);
  ChangeEnabledLater(false);
}

void SimpleTriggerAnimator::ChangeEnabledLater(bool enabled) {
  // While the object is inactive no coroutine is started, so the animator keeps its enabled state.
  if (doChangeEnabled && gameObject()->activeInHierarchy())
    StartCoroutine(SetAnimatorEnabledLater(enabled));
}

engine::Routine SimpleTriggerAnimator::SetAnimatorEnabledLater(bool enabled) {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  co_await engine::EndOfFrame();
  if (engine::Animator* a = animator.get()) a->SetEnabled(enabled);
}
