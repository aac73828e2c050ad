// Repeats the instruction when the child has done nothing for a while: after 8 to 15 s (twice
// that in free play) the HUD's repeat button replays it, alternating with an encouraging phrase
// of the guide (free play always replays). A new task starts the timer; the task's completion,
// a scene change, a level selection and a tutorial request stop it; a hand touched or moved
// restarts the interval.
#pragma once

#include <string>

#include "core/level_item.h"
#include "core/mono_singleton.h"

class ClockHandControl;
class Level;
class Task;

class TellingTimeInstructionsHelper : public MonoSingleton<TellingTimeInstructionsHelper> {
 public:
  // --- Editor data
  float minRepeatInterval = 8.f;
  float maxRepeatInterval = 15.f;
  float freeLevelMultiplier = 2.f;

  // --- Run time
  float lastInstructionTime = 0.f;  // game time of the last instruction, touch or move
  // Read only outside: a pause lets the frame update rest until the next task wakes it.
  bool paused = true;
  bool repeatInstruction = true;  // the next repeat is the instruction, else a phrase
  float repeatInterval = 0.f;
  // The last task announced. It may be gone by now: it is only ever compared with the tasks of
  // the live level (CurrentLevel), never read.
  Task* currentTask = nullptr;
  std::string currentActivityType;

  // The idle interval starts again now.
  void ResetCounter();
  // The level that the activity of the remembered name holds for the remembered task; none
  // without such an activity, level or task.
  Level* CurrentLevel() const;
  // Replays the remembered task's instruction through the guide: in free play the explaining
  // gesture with "PressPlayToStart", else the task's own instruction. Nothing when the task's
  // level is gone. (What the HUD's repeat button does once it knows levels.)
  void ReplayInstruction();

 protected:
  bool ShouldPersistOnLoad() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnNextTask(const std::string& activityType, Task* task);
  void OnTaskCompleted(const std::string&, Task*, int) { paused = true; }
  void OnLevelSelected(const LevelItem&) { paused = true; }
  void OnSceneChange(const std::string&) { paused = true; }
  void OnTutorialRequested(const std::string& activityType, Level* level);
  void OnHandActivity(ClockHandControl*) { ResetCounter(); }
  bool IsFreePlay() const;
};
