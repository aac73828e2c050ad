/*
 * Builds a table of callbacks that read the activity layer and installs it in
 * QuorinActivityLookups. Each callback goes to ActivityManager at the moment it is called, so no
 * activity pointer is kept between calls. Each also has an answer for when no activity is found: a
 * default context, false, or AM.
 */
#include "activities/quorin_activity_lookups.h"

#include "activities/activity_manager.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "presentation/quorin_activity_lookups.h"

namespace {

TellingTimeActivity* NewestTellingTimeActivity() {
  return ActivityManager::Exists() ? ActivityManager::Instance()->GetActivity<TellingTimeActivity>()
                                   : nullptr;
}

// The task is compared by identity only: the level is asked whether it holds it.
QuorinTaskContext TaskContext(const std::string& activityName, const Task* task) {
  QuorinTaskContext context;
  Activity* activity =
      ActivityManager::Exists() ? ActivityManager::Instance()->GetActivity(activityName) : nullptr;
  // Each early return hands back what is filled in so far, so activityFound and levelFound tell
  // the reader which of the other fields were really read.
  if (!activity) return context;
  context.activityFound = true;
  context.activityTasksCompleted = activity->GetNumTasksCompleted();
  context.activityResponses = activity->activitySpecificResponses;
  Level* level = activity->GetLevelFromTask(task);
  if (!level) return context;
  context.levelFound = true;
  context.levelResponses = level->levelSpecificResponses;
  if (const auto* telling = dynamic_cast<const TellingTimeLevel*>(level)) {
    context.isTellingTimeLevel = true;
    context.hasDoneTutorial = telling->HasDoneTutorial();
    context.numTasksRemaining = telling->NumTasksRemaining();
  }
  return context;
}

}  // namespace

bool InstallQuorinActivityLookups() {
  QuorinActivityLookupFunctions functions;
  functions.taskContext = &TaskContext;
  // The number is written only when the result is true; on false the caller's variable is left
  // untouched.
  functions.tellingTimeLevelNumber = [](int* levelNumber) {
    const TellingTimeActivity* activity = NewestTellingTimeActivity();
    if (!activity) return false;
    *levelNumber = activity->CurrentLevelNumber();
    return true;
  };
  functions.isClockShowingAM = [] {
    const TellingTimeActivity* activity = NewestTellingTimeActivity();
    return !activity || activity->IsClockShowingAM();
  };
  QuorinActivityLookups::Install(functions);
  return true;
}
