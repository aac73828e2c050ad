/*
 * Turns taps on the object into an action limited by a cool-down. An accepted tap starts the timer
 * and wakes Update, which counts it down and then goes quiet again.
 */
#include "presentation/interactive_object.h"

#include "core/component_provider.h"
#include "core/touch_input.h"
#include "engine/object.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"

void InteractiveObject::Start() {
  ::TouchInput* router = ComponentProvider::TouchInput.get();
  if (!router) return;
  // The callback holds a checked reference, so a tap arriving after the component is gone does
  // nothing.
  engine::Ref<InteractiveObject> self(this);
  router->AddTapCallback(gameObject(), [self](engine::Vector2) {
    if (self) self->OnInteractedWith();
  });
}

void InteractiveObject::OnDestroy() {
  if (::TouchInput* router = ComponentProvider::TouchInput.get())
    router->RemoveTapCallback(gameObject());
}

void InteractiveObject::Update() {
  if (cooldownTimer > 0.f) cooldownTimer -= engine::Time::deltaTime();
  // Rested: nothing to count down until the next tap.
  if (!(cooldownTimer > 0.f)) SetUpdateQuiet(true);
}

void InteractiveObject::OnInteractedWith() {
  if (cooldownTimer > 0.f) return;
  // Set before the action runs; a cooldown of 0 lets every tap through.
  cooldownTimer = cooldown;
  SetUpdateQuiet(false);
  TriggerInteration();
}

void InteractiveObject::TriggerInteration() {
  if (audioIdToTrigger.empty()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(audioIdToTrigger);
}
