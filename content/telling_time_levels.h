// The telling-time room's level templates: free play (0) and the seventeen lessons, in order.
#pragma once

#include <vector>

#include "activities/level.h"

std::vector<LevelTemplate> TellingTimeLevelTemplates();
