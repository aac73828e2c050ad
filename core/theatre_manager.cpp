/*
 * While enabled, waits for the game-started event, then switches the exterior's components and
 * objects off and the interior's on through one shared helper, and destroys the exterior objects.
 */
#include "core/theatre_manager.h"

#include "core/events/event_manager.h"

namespace {

void Switch(const std::vector<engine::Ref<engine::Component>>& components,
            const std::vector<engine::Ref<engine::GameObject>>& objects, bool doActivate) {
  // A reference can outlive its target, so each is resolved first and a null one is skipped.
  for (const auto& c : components)
    if (engine::Component* component = c.get()) component->SetEnabled(doActivate);
  for (const auto& o : objects)
    if (engine::GameObject* go = o.get()) go->SetActive(doActivate);
}

}  // namespace

void TheatreManager::OnEnable() {
  EventManager::GameEvents().GameStartedEvent.Add(this, &TheatreManager::OnIntroFinished);
}

void TheatreManager::OnDisable() {
  EventManager::GameEvents().GameStartedEvent.Remove(this, &TheatreManager::OnIntroFinished);
}

void TheatreManager::OnIntroFinished() {
  ChangeExteriorActivation(false);
  ChangeInteriorActivation(true);
  // Once these are gone the exterior cannot be shown again: a later ChangeExteriorActivation(true)
  // finds no live objects to switch on.
  for (const auto& o : exteriorObjects)
    if (engine::GameObject* go = o.get(); go && !go->IsDestroying()) engine::Destroy(go);
}

void TheatreManager::ChangeExteriorActivation(bool doActivate) {
  Switch(exteriorMonobehaviours, exteriorObjects, doActivate);
}

void TheatreManager::ChangeInteriorActivation(bool doActivate) {
  Switch(interiorMonobehaviours, interiorObjects, doActivate);
}
