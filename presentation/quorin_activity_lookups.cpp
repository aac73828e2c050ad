/*
 * Keeps function pointers that a higher layer installs and forwards the director's questions
 * through them. Each pointer is tested before its call, so an early question gets a fixed answer:
 * an empty context, no number, morning, no hub.
 */
#include "presentation/quorin_activity_lookups.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
QuorinActivityLookupFunctions lookups;
bool (*stopwatchHubExists)() = nullptr;
}  // namespace

void QuorinActivityLookups::Install(const QuorinActivityLookupFunctions& functions) {
  lookups = functions;
}

void QuorinActivityLookups::InstallStopwatchHubTest(bool (*exists)()) {
  stopwatchHubExists = exists;
}

QuorinTaskContext QuorinActivityLookups::TaskContext(const std::string& activityName,
                                                     const Task* task) {
  return lookups.taskContext ? lookups.taskContext(activityName, task) : QuorinTaskContext{};
}

std::optional<int> QuorinActivityLookups::TellingTimeLevelNumber() {
  int number = 0;
  // A false result gives no value rather than 0, because 0 is a level number that OnTutorialEnd
  // tests for.
  if (!lookups.tellingTimeLevelNumber || !lookups.tellingTimeLevelNumber(&number))
    return std::nullopt;
  return number;
}

bool QuorinActivityLookups::IsClockShowingAM() {
  return !lookups.isClockShowingAM || lookups.isClockShowingAM();
}

bool QuorinActivityLookups::StopwatchHubExists() {
  return stopwatchHubExists && stopwatchHubExists();
}
