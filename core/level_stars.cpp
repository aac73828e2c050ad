/*
 * Builds a level's star key and reads or raises its best result through the PlayerStatus
 * singleton.
 */
#include "core/level_stars.h"

#include "core/player_status.h"

std::string LevelStars::SaveKey(const std::string& activityName, int levelNumber) {
  return activityName + "_Lvl" + std::to_string(levelNumber) + "_Stars";
}

int LevelStars::Get(const std::string& activityName, int levelNumber) {
  // A stored count outside the range reads as 0, so the next positive result replaces it.
  return PlayerStatus::GetInstance().GetIntValue(SaveKey(activityName, levelNumber), 0, 0,
                                                 PlayerStatus::MAX_STARS);
}

bool LevelStars::StoreIfBetter(const std::string& activityName, int levelNumber, int stars) {
  // A tie writes nothing.
  if (Get(activityName, levelNumber) >= stars) return false;
  PlayerStatus::GetInstance().SetIntValue(SaveKey(activityName, levelNumber), stars);
  return true;
}
