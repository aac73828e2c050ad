/*
 * Keeps references to activities in the order they registered and announces arrivals and
 * departures on the event hub. Entries whose activity has gone are skipped when reading, so the
 * list can be longer than NumActivities says.
 */
#include "activities/activity_manager.h"

#include <algorithm>

#include "core/events/event_manager.h"

void ActivityManager::RegisterActivity(Activity* activity) {
  if (!activity) return;
  for (const auto& listed : activities)
    if (listed.get() == activity) return;
  activities.emplace_back(activity);
  // Raised once the entry is in, so a listener can already look the activity up.
  EventManager::ActivityEvents().ActivityRegistered(activity);
}

void ActivityManager::DeregisterActivity(Activity* activity) {
  if (!activity) return;
  auto it =
      std::find_if(activities.begin(), activities.end(),
                   [activity](const engine::Ref<Activity>& a) { return a.get() == activity; });
  if (it == activities.end()) return;
  // Removed before the event, so listeners no longer find it here.
  activities.erase(it);
  EventManager::ActivityEvents().ActivityDeregistered(activity);
}

Activity* ActivityManager::GetActivity(const std::string& activityId) const {
  // An activity without a name component reports an empty name and would otherwise match.
  if (activityId.empty()) return nullptr;
  for (const auto& a : activities)
    if (Activity* activity = a.get(); activity && activity->ActivityTypeName() == activityId)
      return activity;
  return nullptr;
}

Activity* ActivityManager::GetLastActivity() const {
  for (size_t i = activities.size(); i-- > 0;)
    if (Activity* activity = activities[i].get()) return activity;
  return nullptr;
}

std::vector<Activity*> ActivityManager::GetAllActivities() const {
  std::vector<Activity*> out;
  for (const auto& a : activities)
    if (Activity* activity = a.get()) out.push_back(activity);
  return out;
}

int ActivityManager::NumActivities() const { return static_cast<int>(GetAllActivities().size()); }
