// The registry of live activities, oldest first. It references activities and owns none; an
// activity is listed from its creation hook to its teardown. The newest is the last activity,
// which the start screen and the scene-change sequencer address.
#pragma once

#include <string>
#include <vector>

#include "activities/activity.h"
#include "core/mono_singleton.h"
#include "engine/object.h"

class ActivityManager : public MonoSingleton<ActivityManager> {
 public:
  // Registration order. An activity leaves it at its teardown; lookups pass over any entry
  // whose activity is gone.
  std::vector<engine::Ref<Activity>> activities;

  // Appends the activity and raises activity-registered; an activity already listed changes
  // nothing.
  void RegisterActivity(Activity* activity);
  void DeregisterActivity(Activity* activity);
  // The oldest activity of exactly that name; none for an empty or unknown name.
  Activity* GetActivity(const std::string& activityId) const;
  // The newest activity that is a T or derives from it.
  template <class T>
  T* GetActivity() const {
    for (size_t i = activities.size(); i-- > 0;)
      if (T* found = dynamic_cast<T*>(activities[i].get())) return found;
    return nullptr;
  }
  Activity* GetLastActivity() const;
  std::vector<Activity*> GetAllActivities() const;
  int NumActivities() const;
};
