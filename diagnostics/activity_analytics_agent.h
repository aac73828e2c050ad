// Counts the results of one activity session for analytics. For now the session opened by
// activity-ready and closed by activity-finished, and its wrong-answer count.
#pragma once

#include <string>

#include "core/mono_singleton.h"

class ActivityAnalyticsAgent : public MonoSingleton<ActivityAnalyticsAgent> {
 public:
  std::string activityName;  // of the open session; empty when none is open
  int numWrongAnswers = 0;

  // Counts one wrong answer when the open session is of that activity.
  void OnWrongAnswer(const std::string& activity);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnActivityReady(const std::string& activity);
  void OnActivityFinished(const std::string& activity);
};
