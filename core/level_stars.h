// A level's best stars, kept in the profile under "{activity}_Lvl{n}_Stars" (n without leading
// zeros). The levels and the level-complete celebrations share this one rule.
#pragma once

#include <string>

namespace LevelStars {

std::string SaveKey(const std::string& activityName, int levelNumber);
// The stored best, held to 0 to MAX_STARS; 0 when none.
int Get(const std::string& activityName, int levelNumber);
// Writes `stars` (and registers the key for the profile reset) only when it beats the stored
// best; answers whether it wrote.
bool StoreIfBetter(const std::string& activityName, int levelNumber, int stars);

}  // namespace LevelStars
