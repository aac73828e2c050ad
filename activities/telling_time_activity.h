// The activity of the telling-time room ("TellingTime"). It keeps the enabled level templates
// (0 is free play, 1 to 17 the lessons), loads free play when it starts, hands the room's clock
// to each level it starts, records the last played and highest unlocked level in the profile,
// moves on when a level's celebration ends and starts the level a selection names.
#pragma once

#include <string>

#include "activities/activity.h"
#include "core/level_item.h"
#include "core/player_status.h"
#include "engine/object.h"

class ClockControl;
class ObjectToPointTo;
class TellingTimeLevel;

class TellingTimeActivity : public Activity {
 public:
  static constexpr int TT_LEVELS_COUNT = PlayerStatus::TELLING_TIME_LAST_LEVEL;
  static constexpr const char* ACTITIY_TYPE_STRING = "TellingTime";

  // The level most recently handed over by InitLevel; none once it is gone.
  static TellingTimeLevel* currentLevel();
  // The oldest registered telling-time activity.
  static TellingTimeActivity* Instance();

  // --- Editor data
  bool allLevelsUnlocked = true;  // creating the activity unlocks every lesson
  engine::Ref<ClockControl> clockControl;
  engine::Ref<ObjectToPointTo> hourHandDragIndicator;
  engine::Ref<ObjectToPointTo> minHandDragIndicator;

  bool IsClockShowingAM() const;

  void OnActivityStart() override;
  int GetNumTasks() const override;
  // Starts that level, or free play when there is none (the last played level back to 1).
  void LoadLevel(int levelNumber);
  void InitLevel(TellingTimeLevel* level);
  void OnLevelComplete(const std::string& name, Level* level, int coins, int starsEarned);
  void OnLevelSelected(const LevelItem& levelItem);

  // Builds and registers the "Telling Time" debug pages.
  static void AddDebugMenu();

 protected:
  void Awake() override;
  void OnEnableHook() override;
  void OnDisableHook() override;
  void OnLevelCompletedHook(Level* level) override;

 private:
  Level* StartFreePlayInstead();

  // The level whose completion is being celebrated, while no other level has been started or
  // chosen since; its celebration's end then starts the next level. Compared only, never read:
  // the level is gone by the time its celebration ends.
  const Level* celebratedLevel_ = nullptr;
};
