// The telling-time activity. For now only its debug page, which the start-up behaviour
// registers among the features' root pages.
#pragma once

#include "activities/activity.h"

class TellingTimeActivity : public Activity {
 public:
  // Registers the "Telling Time" root page (while the debug menu is enabled).
  static void AddDebugMenu();
};
