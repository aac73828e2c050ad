#include "activities/telling_time_instructions_helper.h"

#include "engine/time.h"

void TellingTimeInstructionsHelper::ResetCounter() { lastInstructionTime = engine::Time::time(); }
