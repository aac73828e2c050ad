#include "core/global_functions.h"

// The platforms this game runs on (headless and desktop) have no vibrator, so the request has
// nothing to reach.
void GlobalFunctions::Vibrate() {}
