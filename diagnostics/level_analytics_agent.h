// Counts the results of one level session for analytics. For now the session opened by
// level-started, its wrong-answer, sublevel-drop and tutorial-skip counts, and its close at the
// level's end.
#pragma once

#include <string>

#include "core/mono_singleton.h"
#include "engine/object.h"

class Level;

class LevelAnalyticsAgent : public MonoSingleton<LevelAnalyticsAgent> {
 public:
  bool hasOpenSession = false;
  std::string activityName;
  engine::Ref<engine::Object> level;  // the session's level, as a scene object
  int levelNumber = -1;
  int numWrongAnswers = 0;
  int numSubLevelDowngrades = 0;
  int numTutorialSkips = 0;
  float startTime = 0.f;
  float finishTime = 0.f;

  void OnWrongAnswer(const std::string& activity);
  void OnSubLevelDowngrade(const std::string& activity);
  void OnTutorialSkip(const std::string& activity);
  // Closes the open session when it is of that activity and that very level.
  void OnLevelFinish(const std::string& activity, Level* finished);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStarted(const std::string& activity, Level* started);
  bool IsOpenFor(const std::string& activity) const;
};
