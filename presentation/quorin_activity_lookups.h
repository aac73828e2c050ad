// What the guide's director reads of the activities, levels and tasks of the layers above it.
// The activity layer installs the lookups as soon as its code is in the program (see
// activities/quorin_activity_lookups.cpp); until then every answer is "nothing there".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/list_extensions.h"

class Task;

// The activity that announced a task and the level that owns it.
struct QuorinTaskContext {
  bool activityFound = false;
  int activityTasksCompleted = 0;
  std::vector<KeyWeightAndCooldown> activityResponses;
  bool levelFound = false;
  std::vector<KeyWeightAndCooldown> levelResponses;
  // Telling-time levels only: the three below are read only when this is set.
  bool isTellingTimeLevel = false;
  bool hasDoneTutorial = false;
  int numTasksRemaining = 0;
};

struct QuorinActivityLookupFunctions {
  QuorinTaskContext (*taskContext)(const std::string& activityName, const Task* task) = nullptr;
  // Writes the telling-time activity's current level number; false when there is no such
  // activity.
  bool (*tellingTimeLevelNumber)(int* levelNumber) = nullptr;
  bool (*isClockShowingAM)() = nullptr;
};

namespace QuorinActivityLookups {

void Install(const QuorinActivityLookupFunctions& functions);
// The stopwatch hub of the clockwork room installs its presence test once it is built.
void InstallStopwatchHubTest(bool (*exists)());

// The registered activity of that name and the level holding the task; empty when not found.
QuorinTaskContext TaskContext(const std::string& activityName, const Task* task);
// The telling-time activity's current level number; none without that activity.
std::optional<int> TellingTimeLevelNumber();
// The telling-time clock shows a time before noon; also true when there is no such clock.
bool IsClockShowingAM();
// The stopwatch hub exists; it keeps the guide from his special idles.
bool StopwatchHubExists();

}  // namespace QuorinActivityLookups
