// The clockwork room's hub activity. For now only its debug page, which the start-up behaviour
// registers among the features' root pages.
#pragma once

#include "activities/activity.h"

class ClockworkActivity : public Activity {
 public:
  // Registers the "Experiencing Time" root page (while the debug menu is enabled).
  static void AddDebugMenu();
};
