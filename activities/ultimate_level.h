// The mastery level: free hands, each task in another reading style taken from one of its child
// levels, which only hold reading settings and are never played themselves.
#pragma once

#include <string>
#include <vector>

#include "activities/free_hands_level.h"
#include "engine/object.h"

class UltimateLevel : public FreeHandsLevel {
 public:
  enum class UltimateType {
    Master = 0,
    AMPM = 1,
    Format24H = 2,
    PeriodOfDay = 3,
    HalfQuarter = 4,
    ToPast = 5,
  };
  static std::string UltimateTypeName(UltimateType type);

  // --- Editor data
  std::vector<engine::Ref<UltimateLevel>> ultimateLevels;
  UltimateType ultimateType = UltimateType::Master;             // this level's style as a child
  UltimateType tutorialInstructionType = UltimateType::Master;  // the first task's style
  std::vector<int> halfQuarter = {15, 30, 45, 0};

  engine::Ref<UltimateLevel> lastLevel;

  void StartNextTaskHook() override;
  void ReGenerateTasksToSublevel(int sublevelNumber) override;

  // The children take over this level's name, number, coins, dial and minute settings.
  void OverrideLevels();
  void OverrideTasks();
  void OverrideTask(TellingTimeTask* task);
  UltimateLevel* GetLevelByType(UltimateType type) const;
  // A child whose style differs from the last one chosen (when the children have two styles or
  // more); it becomes the last one.
  UltimateLevel* GetLevel();
  UltimateType GetUltimateType() const { return ultimateType; }

 protected:
  void OnStartHook() override;

 private:
  std::vector<UltimateLevel*> Children() const;
};
