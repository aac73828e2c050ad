/*
 * Spreads the level's tasks over reading styles by pointing them at child levels and, for two of
 * the styles, changing the task's time. On start the children first take over this level's
 * settings, then the tasks are assigned: the first by tutorialInstructionType, later ones through
 * GetLevel, which keeps lastLevel so that styles alternate. Regenerated tasks go through the same
 * assignment again.
 */
#include "activities/ultimate_level.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/list_extensions.h"
#include "engine/gameobject.h"
#include "engine/log.h"

std::string UltimateLevel::UltimateTypeName(UltimateType type) {
  switch (type) {
    case UltimateType::Master:
      return "Master";
    case UltimateType::AMPM:
      return "AMPM";
    case UltimateType::Format24H:
      return "Format24H";
    case UltimateType::PeriodOfDay:
      return "PeriodOfDay";
    case UltimateType::HalfQuarter:
      return "HalfQuarter";
    case UltimateType::ToPast:
      return "ToPast";
  }
  // Reached only by a value outside the enum, which is named by its number: 9 gives "9".
  return std::to_string(static_cast<int>(type));
}

std::vector<UltimateLevel*> UltimateLevel::Children() const {
  std::vector<UltimateLevel*> out;
  // Empty references are dropped here, so callers need no null check on a child.
  for (const auto& ref : ultimateLevels)
    if (UltimateLevel* child = ref.get()) out.push_back(child);
  return out;
}

void UltimateLevel::OnStartHook() {
  SetHoursNumbersActive();
  SetBothHandsControlable(false);
  // Before OverrideTasks, so that a child already carries this level's settings when a task is
  // pointed at it.
  OverrideLevels();
  OverrideTasks();
  ClockEvents& clock = EventManager::ClockEvents();
  clock.EnableDigitalClock(false);
  clock.EnableAMPM(false);
}

void UltimateLevel::OverrideLevels() {
  for (UltimateLevel* child : Children()) {
    if (child->gameObject()) child->gameObject()->SetName(gameObject()->name());
    child->levelNumber = levelNumber;
    child->coinsPerTask = coinsPerTask;
    child->coinsOnLevelComplete = coinsOnLevelComplete;
    child->invisibleHoursNumbers = invisibleHoursNumbers;
    child->invisibleMinutesNumbers = invisibleMinutesNumbers;
    child->minuteSourceType = minuteSourceType;
  }
}

UltimateLevel* UltimateLevel::GetLevelByType(UltimateType type) const {
  for (UltimateLevel* child : Children())
    if (child->ultimateType == type) return child;
  return nullptr;
}

UltimateLevel* UltimateLevel::GetLevel() {
  const std::vector<UltimateLevel*> children = Children();
  if (children.empty()) return nullptr;
  if (!lastLevel) lastLevel = engine::Ref<UltimateLevel>(ListExtensions::Random(children));
  const UltimateType last = lastLevel->ultimateType;
  // Styles are compared, not children: two children of the last style count as one. The redraw
  // loop below ends only because this found a child of another style.
  const bool severalStyles =
      std::any_of(children.begin(), children.end(),
                  [last](const UltimateLevel* c) { return c->ultimateType != last; });
  UltimateLevel* chosen = ListExtensions::Random(children);
  // With one style only there is no other to change to.
  while (severalStyles && chosen->ultimateType == last) chosen = ListExtensions::Random(children);
  lastLevel = engine::Ref<UltimateLevel>(chosen);
  return chosen;
}

void UltimateLevel::OverrideTasks() {
  for (size_t i = 0; i < tasks.size(); ++i) {
    TellingTimeTask* task = tasks[i].get();
    if (i > 0) {
      OverrideTask(task);
      continue;
    }
    // The first task gets only a level; its hours and minutes stay, and lastLevel is not touched.
    UltimateLevel* first = GetLevelByType(tutorialInstructionType);
    if (!first) first = ListExtensions::Random(Children());
    if (first) task->SetLevel(first);
  }
}

void UltimateLevel::OverrideTask(TellingTimeTask* task) {
  UltimateLevel* child = GetLevel();
  if (!task || !child) return;
  task->SetLevel(child);
  switch (child->ultimateType) {
    case UltimateType::Format24H:
      // Moves the morning into the second half of the day: 3 becomes 15 and 0 becomes 12, while 12
      // and above stay.
      if (task->Hours <= 11) task->Hours += 12;
      break;
    case UltimateType::HalfQuarter:
      // Replaces the task's own minutes with one of the listed values.
      task->Minutes = ListExtensions::Random(halfQuarter);
      break;
    case UltimateType::AMPM:
    case UltimateType::PeriodOfDay:
    case UltimateType::ToPast:
      break;
    default:
      engine::Log::Notice("Ultimate level not accepted: " + UltimateTypeName(child->ultimateType));
      break;
  }
}

void UltimateLevel::StartNextTaskHook() {
  FreeHandsLevel::StartNextTaskHook();
  if (!currentTask) return;
  // The task's level is the child whose style it was given.
  UltimateType style = UltimateType::Master;
  for (const UltimateLevel* child : Children())
    if (child == currentTask->level()) style = child->ultimateType;
  engine::Log::Notice("Ultimate Task Style: " + UltimateTypeName(style));
}

void UltimateLevel::ReGenerateTasksToSublevel(int sublevelNumber) {
  // The base call comes first, so the styles are put on the tasks it leaves behind.
  TellingTimeLevel::ReGenerateTasksToSublevel(sublevelNumber);
  OverrideTasks();
}
