// The repeat-instruction button on the main HUD's instructions button: while it stands fully in
// and its cool-down (real time) has passed, it restarts the idle repeater and replays the last
// announced task's instruction (in free play, the invitation to press Play), and reports it.
#pragma once

#include <string>

#include "core/mono_singleton.h"
#include "engine/object.h"

class Task;
class TransitionElement;

class RepeatInstructionButton : public MonoSingleton<RepeatInstructionButton> {
 public:
  // What the button asks of the activities, a layer above; they install it when their code is in
  // the program. The task is reached only through the level that owns it, found live by the
  // activity's name, so a task of a level that is gone is never read.
  struct RepeatHooks {
    // Restarts the idle repeater's interval, when there is one.
    void (*resetCounter)() = nullptr;
    // The live level of that activity that owns the task, as a scene object; none otherwise.
    engine::Object* (*levelOfTask)(const std::string& activityType, const Task* task) = nullptr;
    bool (*isFreePlay)(engine::Object* level) = nullptr;
    int (*levelNumber)(engine::Object* level) = nullptr;
  };
  static void SetRepeatHooks(const RepeatHooks& hooks);

  float coolDownPeriod = 1.5f;  // editor data
  std::string currentActivityType;
  Task* currentTask = nullptr;  // read only once its live level is found
  float lastTimeRepeated = 0.f;
  engine::Ref<TransitionElement> transElement;

  // A press (the button, the guide's tap target, the debug page): honoured only while the button
  // stands fully in and its cool-down has passed.
  void RepeatInstruction();
  // The idle repeater's call: the child has waited long enough, so it does not wait for the
  // button, which the main HUD keeps out while the guide is busy; the cool-down still holds.
  void RepeatForIdleChild();
  void OnNextTask(const std::string& activityType, Task* task);

 protected:
  void OnEnable() override;
  void Repeat();
  void OnDisable() override;
};
