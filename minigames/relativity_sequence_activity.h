// The relativity film. For now the profile flag of a film seen to its end and the film's debug
// page, which the start-up behaviour registers as the last of the features' root pages.
#pragma once

#include "activities/activity.h"

class RelativitySequenceActivity : public Activity {
 public:
  // The profile flag "RelativitySequenceActivity" (default false).
  static bool HasSeenFullSequence();
  static void SetHasSeenFullSequence(bool value);
  // Builds and registers the "Relativtiy" root page.
  static void AddDebugMenu();
};
