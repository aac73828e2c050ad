/*
 * Tracks one level session at a time. The level-started event opens it, the counting calls add to
 * it while their activity matches, and a matching finish closes it. A new start overwrites a
 * session that is still open, counts included. After a close the counts and both times stay
 * readable until the next start.
 */
#include "diagnostics/level_analytics_agent.h"

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "engine/time.h"

void LevelAnalyticsAgent::OnEnable() {
  EventManager::ActivityEvents().LevelStartedEvent.Add(this, &LevelAnalyticsAgent::OnLevelStarted);
}

void LevelAnalyticsAgent::OnDisable() {
  EventManager::ActivityEvents().LevelStartedEvent.Remove(this,
                                                          &LevelAnalyticsAgent::OnLevelStarted);
}

void LevelAnalyticsAgent::OnLevelStarted(const std::string& activity, Level* started) {
  hasOpenSession = true;
  activityName = activity;
  level = engine::Ref<engine::Object>(PayloadReaders::LevelObject(started));
  levelNumber = PayloadReaders::LevelNumber(started);
  numWrongAnswers = 0;
  numSubLevelDowngrades = 0;
  numTutorialSkips = 0;
  startTime = engine::Time::time();
  finishTime = 0.f;
}

bool LevelAnalyticsAgent::IsOpenFor(const std::string& activity) const {
  return hasOpenSession && activity == activityName;
}

void LevelAnalyticsAgent::OnWrongAnswer(const std::string& activity) {
  if (IsOpenFor(activity)) ++numWrongAnswers;
}

void LevelAnalyticsAgent::OnSubLevelDowngrade(const std::string& activity) {
  if (IsOpenFor(activity)) ++numSubLevelDowngrades;
}

void LevelAnalyticsAgent::OnTutorialSkip(const std::string& activity) {
  if (IsOpenFor(activity)) ++numTutorialSkips;
}

void LevelAnalyticsAgent::OnLevelFinish(const std::string& activity, Level* finished) {
  // The activity alone is not enough: a finish from another level of the same activity must leave
  // the current session open. A null level closes nothing.
  if (!IsOpenFor(activity) || !finished || level.get() != PayloadReaders::LevelObject(finished))
    return;
  finishTime = engine::Time::time();
  hasOpenSession = false;
  level.Reset();
}
