/*
 * Keeps the wrong-answer count of one activity at a time, fed by the activity events while the
 * component is enabled. A ready event replaces any open session and restarts the count; a finish
 * event closes the session only when the names match.
 */
#include "diagnostics/activity_analytics_agent.h"

#include "core/events/event_manager.h"

void ActivityAnalyticsAgent::OnEnable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.ActivityReadyEvent.Add(this, &ActivityAnalyticsAgent::OnActivityReady);
  ev.ActivityFinishedEvent.Add(this, &ActivityAnalyticsAgent::OnActivityFinished);
}

void ActivityAnalyticsAgent::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.ActivityReadyEvent.Remove(this, &ActivityAnalyticsAgent::OnActivityReady);
  ev.ActivityFinishedEvent.Remove(this, &ActivityAnalyticsAgent::OnActivityFinished);
}

void ActivityAnalyticsAgent::OnActivityReady(const std::string& activity) {
  activityName = activity;
  numWrongAnswers = 0;
}

void ActivityAnalyticsAgent::OnActivityFinished(const std::string& activity) {
  // The count is left as it was, so it can still be read until the next ready event.
  if (activity == activityName) activityName.clear();
}

void ActivityAnalyticsAgent::OnWrongAnswer(const std::string& activity) {
  if (!activityName.empty() && activity == activityName) ++numWrongAnswers;
}
