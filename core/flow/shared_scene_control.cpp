/*
 * Ties the theatre's props to the prop-sound event: the subscription lasts from OnEnable to
 * OnDisable, and each request walks the prop list into SharedProp::PlaySound.
 */
#include "core/flow/shared_scene_control.h"

#include "core/events/event_manager.h"
#include "presentation/activation_twin_forwarder.h"

// A prop whose audio source is unset or destroyed stays silent.
void SharedProp::PlaySound(float delay) const {
  if (engine::AudioSource* source = audioSource.get()) source->PlayDelayed(delay);
}

void SharedSceneControl::Awake() {
  if (engine::GameObject* go = curtains.get()) go->SetActive(true);
  MonoSingleton<SharedSceneControl>::Awake();
}

void SharedSceneControl::OnEnable() {
  EventManager::SoundEvents().PlayPropSoundEvent.Add(this, &SharedSceneControl::OnSoundRequested);
}

// Must name the same object and method that OnEnable added.
void SharedSceneControl::OnDisable() {
  EventManager::SoundEvents().PlayPropSoundEvent.Remove(this,
                                                        &SharedSceneControl::OnSoundRequested);
}

void SharedSceneControl::OnSoundRequested(const std::string& soundName, float delay) {
  (void)soundName;
  for (const SharedProp& prop : sharedProps)
    if (!prop.isDisabled()) prop.PlaySound(delay);
}
