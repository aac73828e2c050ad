// A scene slot that spawns its activity when the activity's name is requested and tears it down
// when any other name is requested.
#pragma once

#include <string>

#include "activities/activity.h"
#include "activities/activity_type_field.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "engine/world.h"

class ActivityParent : public engine::Component {
 public:
  engine::Template activityGameObject;  // editor data: the activity's template
  engine::Ref<ActivityTypeField> activityTypeField;
  engine::Ref<engine::GameObject> instance;
  engine::Ref<Activity> activityInstance;

  std::string ActivityName() const;

  virtual void OnRequestActivity(const std::string& activityName);
  void HandleActivityRequest(bool isTarget);
  virtual void CreateInstance();
  void ClearInstance();
  void StartTutorial();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Spawns a copy of `prefab` under this object, unless the activity exists already.
  void SpawnFrom(const engine::Template& prefab);
};

// A slot with an alternative template, chosen by `doUseAlt`.
class ActivityParentWithAlt : public ActivityParent {
 public:
  engine::Template altActivityGameObject;  // editor data
  bool doUseAlt = false;

  void CreateInstance() override;
};
