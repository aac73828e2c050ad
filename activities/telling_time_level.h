// Base of every telling-time level kind. A level builds its task list from its sublevels and the
// time pools, hands the tasks out one by one, judges the clock time when a hand comes to rest,
// pays and celebrates a right answer, encourages after a wrong one, and after the sixth wrong
// answer on one task drops to an easier sublevel or restarts with the tutorial. When the list is
// used up it reports completion and is destroyed.
//
// The operations that drive the shared clock face (set-up at start, number and hand display,
// indicators, the full-turn hint, idle help, the clock callbacks and the debug helpers) are
// defined in telling_time_level_clock.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "activities/level.h"
#include "activities/telling_time_task.h"
#include "activities/time_period.h"
#include "activities/time_util.h"
#include "engine/object.h"
#include "engine/routine.h"

class ClockControl;
class ClockHandControl;
class ClockPositionBehaviour;
class TellingTimeActivity;

class TellingTimeLevel : public Level {
 public:
  static constexpr float IDLE_TIME_FOR_HELP = 7.0f;
  static constexpr float RIGHT_ANSWER_SNAP_TIME = 0.3f;
  static constexpr float WAIT_FOR_CELEBRATE = 1.0f;
  static constexpr float DELAY_AFTER_TASK = 2.5f;
  static constexpr int MAX_WRONG_ANSWERS = 6;

  // --- Editor settings (read, never changed by the level)
  bool isLevelEnabled = true;
  SimpleTime initTime;
  SimpleTime finalTime;
  bool useAMPM = false;
  bool use24hFormat = false;
  bool useToPast = false;
  bool useHalfQuarter = false;
  bool usePeriodOfDay = false;  // needs useAMPM
  bool invisibleHoursNumbers = false;
  bool invisibleMinutesNumbers = false;
  bool romanNumbers = false;
  bool forceInstructionToNextHour = false;
  TimeUtil::MinuteSourceType minuteSourceType = TimeUtil::MinuteSourceType::All;
  int hourBeforeMarginSecs = 720;
  int minutesBeforeMargin = 2;
  int minutesAfterMargin = 2;
  std::vector<TellingTimeSublevel> sublevels;

  // --- Run time
  std::vector<std::unique_ptr<TellingTimeTask>> tasks;  // still to play; not the current one
  float idleTimer = 0.f;
  engine::Ref<ClockControl> clockControl;
  std::vector<engine::Ref<ClockPositionBehaviour>> clockHands;
  std::unique_ptr<TellingTimeTask> currentTask;
  int numTasksCompleted = 0;
  bool isWaitingForIdle = false;
  bool isBetweenTasks = false;
  int totalLevelTasks = 0;
  bool hasClearedDragIndicators = false;
  bool restarting = false;

  // --- Read by others
  int NumTasksRemaining() const { return static_cast<int>(tasks.size()); }
  int TotalLevelTasks() const { return totalLevelTasks; }
  int GetNumTasksComplete() const { return numTasksCompleted; }
  TellingTimeTask* CurrentTask() const { return currentTask.get(); }
  bool HasDoneTutorial() const { return hasDoneTutorial; }
  bool IsBeteweenTasks() const { return isBetweenTasks; }
  bool UseAMPM() const { return useAMPM; }
  bool Use24hFormat() const { return use24hFormat; }
  bool UseToPast() const { return useToPast; }
  bool UseHalfQuarter() const { return useHalfQuarter; }
  bool UsePeriodOfDay() const { return usePeriodOfDay; }
  bool InvisibleHours() const { return invisibleHoursNumbers; }
  bool InvisibleMinutes() const { return invisibleMinutesNumbers; }
  bool UseRomanNumbers() const { return romanNumbers; }
  bool ForceInstructionToNextHour() const { return forceInstructionToNextHour; }
  TimeUtil::MinuteSourceType MinuteSourceType() const { return minuteSourceType; }

  // --- Tasks
  void StartNextTask();
  // Makes the first task of the list current (wrong answers back to 0) and answers it.
  TellingTimeTask* GetNextTask();
  void TaskCompleted();
  void WrongAnswer();
  void SetTutorialSkip() { hasDoneTutorial = true; }
  // A hand selector reports a hand at rest (or released).
  void OnPositionSelected(ClockHandControl* hand);

  // --- Judging (the reading is 24-hour when the task's level uses the 24-hour or a.m./p.m.
  // reading, else 12-hour)
  bool IsHoursAndMinutesCorrect() const;
  bool IsHoursCorrect(bool use24format, int beforeMargin) const;
  bool IsMinutesCorrect() const;
  int GetCurrentHours(bool use24Format) const;
  int GetCurrentMinutes() const;
  int GetCurrentHoursMargin(bool use24Format, int beforeMargin) const;

  // --- The clock face (telling_time_level_clock.cpp)
  void SetClockFace();
  void SetHoursNumbersActive();
  void SetMinutesNumberActive();
  void SetHoursNumbersActiveExclusively();
  void SetBothHandsControlable(bool isControlable);
  void SetBothHandsActive(bool isControlable);
  void SetActiveHand(TimePeriod handType, bool isControllable);
  void CheckShowIndicator();
  virtual void CheckIndicatorColor();
  void ShowHelpingHourHand();
  virtual void ShowHelpingMinHand();
  void CheckShowFullRotationHelper();
  void CheckStopFullRotationHelper();
  virtual void OnHandTouch(ClockHandControl* hand);
  virtual void OnHandMoved(ClockHandControl* hand);
  void OnHandRelease(ClockHandControl* hand);
  void AdjustIndicatorsRotation();
  void DebugBroadcastNewTask();
  void DebugGenerateNewTask();

  // --- What the kind is, asked where the kinds differ
  // Which part of a task its spoken instruction asks for.
  enum class InstructionPart { WholeTime, HourStep, MinuteStep };
  virtual InstructionPart CurrentInstructionPart() const { return InstructionPart::WholeTime; }
  // Tasks have no hour (-1): only the minute hand is turned.
  virtual bool IsMinutesOnly() const { return false; }
  // Tasks are on the hour: their minutes are 0.
  virtual bool IsOnTheHourOnly() const { return false; }
  // Selections are judged (free play only reads out the time that was set).
  virtual bool JudgesAnswers() const { return true; }
  // Angle about z of the clock's indicator group while this level runs.
  virtual float IndicatorsAngle() const { return 0.f; }

  // --- Overridable steps
  void GenerateTasks() override;
  void OnEndTutorial(const std::string& activity, Level* level) override;
  bool IsTaskForThisLevel(const Task* task) const override;
  // Makes the target numbers glow.
  virtual void ShowIndicator() {}
  virtual void ShowHelpingHand() {}
  // The kind judges a selection here.
  virtual void OnPositionSelectedHook(ClockHandControl* hand) { (void)hand; }
  // The kind takes the next task and prepares hands and numbers.
  virtual void StartNextTaskHook() {}
  // Rebuilds the list from the sublevels numbered sublevelNumber and up (no pre-set tasks).
  virtual void ReGenerateTasksToSublevel(int sublevelNumber);

  // The hour of the dial before `hour` (12-hour: 12 before 1; 24-hour: 23 before 0).
  static int HourBefore(int hour, bool use24Format);
  // Number ring indices: hour h at h mod 12 (the 12 at 0), minute m at m / 5 + 12.
  static int HourIndex(int hour) { return ((hour % 12) + 12) % 12; }
  static int MinuteIndex(int minute) { return (((minute / 5) % 12) + 12) % 12 + 12; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroyHook() override;
  void OnEndLevelHook() override;
  // A kind's own part at the end of the clock set-up, after the start screen is shown.
  virtual void OnClockSetUpHook() {}

  // --- Shared by the kinds that turn one hand (telling_time_level_clock.cpp)
  // The current task's number on that hand's ring: its hour, or its minute.
  int TargetNumberIndex(TimePeriod hand) const;
  // Takes the next task with only that hand draggable and announces it; on the level's first
  // task the helping hand shows the way at once.
  void StartNextTaskWithHand(TimePeriod hand);
  // The current task's number of that hand glows.
  void HighlightTargetNumber(TimePeriod hand);
  // The right answer after the snap: that hand's target number bursts with coins, then the
  // task is done.
  void BurstTargetAndComplete(TimePeriod hand);
  static void StopFullTurnHint();

  // The task's own level (a mastery child) or this one: whose reading applies.
  const TellingTimeLevel* ReadingLevel() const;
  // The 24-hour or a.m./p.m. reading of the current task.
  bool TaskUses24Reading() const;

  bool hasDoneTutorial = false;
  engine::Ref<TellingTimeActivity> activity;

 private:
  void AddClockCallbacks();
  void RemoveClockCallbacks();
  void ClockSetUpDone();
  void IdleHelp();
  void AfterTask();
  void ScheduleNextTask(int finishedSublevel);
  void DropDownSubLevel();
  void DropToSublevel(int sublevelNumber);
  void ReplaceFirstTaskWithFailed(std::unique_ptr<TellingTimeTask> failed);
  void RestartLevel();
  void FinishRestart();
  void PlaySoundUnlessChangingScene(const char* audioId);
  engine::Routine WaitForGuideIdle();
  engine::Routine ShowHandIndicatorsLater();
  std::unique_ptr<TellingTimeTask> MakeTask(const TellingTimeSublevel* sub, int hours, int minutes);
};
