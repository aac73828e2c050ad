/*
 * Listens for activity requests while enabled and keeps at most one spawned activity in its slot.
 * Because each slot compares the requested name with its own, a single request fills the matching
 * slot and empties the others. Spawning goes through SpawnFrom, and a derived slot changes only
 * which template it passes there.
 */
#include "activities/activity_parent.h"

#include "core/events/event_manager.h"

std::string ActivityParent::ActivityName() const {
  return activityTypeField ? activityTypeField->activityType : std::string();
}

void ActivityParent::Awake() {
  activityTypeField = engine::Ref<ActivityTypeField>(GetComponent<ActivityTypeField>());
}

void ActivityParent::OnEnable() {
  EventManager::ActivityEvents().RequestActivityEvent.Add(this, &ActivityParent::OnRequestActivity);
}

void ActivityParent::OnDisable() {
  EventManager::ActivityEvents().RequestActivityEvent.Remove(this,
                                                             &ActivityParent::OnRequestActivity);
}

void ActivityParent::OnRequestActivity(const std::string& activityName) {
  HandleActivityRequest(activityName == ActivityName());
}

void ActivityParent::HandleActivityRequest(bool isTarget) {
  if (isTarget)
    CreateInstance();
  else
    ClearInstance();
}

void ActivityParent::CreateInstance() { SpawnFrom(activityGameObject); }

void ActivityParent::SpawnFrom(const engine::Template& prefab) {
  if (!prefab.build) return;
  // Both must be alive to block a spawn; if the object or its activity has gone, a new copy is
  // made.
  if (instance && activityInstance) return;
  engine::GameObject* spawned = engine::World::Get().Instantiate(prefab, transform());
  instance = engine::Ref<engine::GameObject>(spawned);
  activityInstance = engine::Ref<Activity>(spawned ? spawned->GetComponent<Activity>() : nullptr);
}

void ActivityParent::ClearInstance() {
  // An activity is ended through its own teardown so that its finish events go out; an object
  // without one is simply destroyed.
  if (Activity* activity = activityInstance.get())
    activity->DestroyActivity();
  else if (engine::GameObject* go = instance.get())
    engine::Destroy(go);
  instance.Reset();
  activityInstance.Reset();
}

void ActivityParent::StartTutorial() {
  if (Activity* activity = activityInstance.get()) activity->PlayTutorial();
}

void ActivityParentWithAlt::CreateInstance() {
  // The flag is read at spawn time, so changing it does not affect an existing instance.
  SpawnFrom(doUseAlt ? altActivityGameObject : activityGameObject);
}
