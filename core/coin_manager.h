// Pays coins for every completed task with the streak multiplier, and plain coin grants and
// removals from the purse hub. One streak is kept: the activity that earned the last coins and
// how many of its tasks were completed in a row.
#pragma once

#include <string>
#include <vector>

#include "core/key_val.h"
#include "core/mono_singleton.h"
#include "engine/object.h"

class Activity;
class StreakPopUp;
class Task;

// One row of the multiplier table: the ranges of streak counts of one activity.
class ActivityStreak {
 public:
  class Streak {
   public:
    std::string name;  // a label for the editor only
    int from = 0;      // inclusive
    int to = 0;        // inclusive
    int multiplier = 1;
    int From() const { return from; }
    int To() const { return to; }
    int Multiplier() const { return multiplier; }
  };

  std::string activityType;
  std::vector<Streak> streaks;
  const std::string& ActivityType() const { return activityType; }
  const std::vector<Streak>& Streaks() const { return streaks; }
};

class CoinManager : public MonoSingleton<CoinManager> {
 public:
  // Starts a new empty streak: no activity, count 0.
  void ResetStreak();
  // The multiplier of the first table row for the streak's activity and its first range that
  // holds the streak's count; 1 when there is none.
  int GetMultiplier() const;

  engine::Ref<StreakPopUp> streakMultiplier;
  std::vector<ActivityStreak> activityStreaks;
  KeyVal<std::string, int> currentStreak;

 protected:
  // The coin manager lives with its scene, but once it is gone (its scene unloading, the game
  // shutting down) no lookup makes a bare one without its table and pop-up.
  bool MarksObjectToSurviveLoads() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTaskCompleted(const std::string& activityType, Task* task, int coins);
  void OnActivityDeregistered(Activity* activity);
  void OnActivityFinish();
  void OnCoinsSpent(int coins);
  void OnCoinsAdded(int coins);
};
