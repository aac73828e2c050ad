// Activity play: requests, registration, levels, tasks, tutorials, questions and outfits.
// Levels and tasks report only through this hub.
#pragma once

#include <string>

#include "core/events/hub_event.h"
#include "core/level_item.h"

// Names are enough because the hub only passes pointers along. Code that reads a payload has to
// include that type's own header.
class Activity;
class Level;
class Task;
class TutorialItem;
class QASequence;  // QAManager::QASequence

// Pairs public events, to which handlers attach, with methods that reporters call. Raising an
// event directly would reach the handlers but skip the log line, so reports should go through the
// methods. The hub stores no payload and owns none of the objects it passes.
class ActivityEvents {
 public:
  using Text = const std::string&;

  HubEvent<Activity*> OnActivityRegistered;
  HubEvent<Activity*> OnActivityDeregistered;
  HubEvent<> FinishCurrentEvent;
  // Text is a reference to the caller's string, so a handler that needs it later must keep a copy.
  HubEvent<Text> RequestActivityEvent;
  HubEvent<Text> ActivityReadyEvent;
  HubEvent<Text> ActivityFinishedEvent;
  HubEvent<Text> CelebrateEvent;
  // The level may be null; the log helper allows for that and the pointer is passed on.
  HubEvent<Text, Level*> LevelStartedEvent;
  HubEvent<Text, Level*> RequestTutorialEvent;
  // Carries the tutorial item in place of the activity name that the other tutorial events send.
  HubEvent<TutorialItem*, Level*> StartTutorialEvent;
  HubEvent<Text, Level*> RequestTutorialPauseEvent;
  HubEvent<Text, Level*> RequestTutorialRestartEvent;
  HubEvent<Text, Level*> EndTutorialEvent;
  // activity, level, coins earned, stars earned
  HubEvent<Text, Level*, int, int> LevelCompletedEvent;
  // Raised by LevelCelebrationCompleted, with the arguments in the same order as
  // LevelCompletedEvent.
  HubEvent<Text, Level*, int, int> LevelCompletedCelebrationCompleteEvent;
  HubEvent<Text, Task*> NextTaskEvent;
  HubEvent<Text, Task*, int> TaskCompletedEvent;  // the task may be missing
  HubEvent<Text> RequestItemOnMenuEvent;
  HubEvent<bool> LevelMenuExapandedEvent;
  // The item is borrowed from the caller for the duration of the call.
  HubEvent<const LevelItem&> LevelSelectedEvent;
  HubEvent<Text, int, int> RefreshProgressEvent;  // activity, level, tasks
  HubEvent<> OnQAndAStarted;
  // The sequence may be null.
  HubEvent<QASequence*> OnQAndAUnlocked;
  HubEvent<> OnQAndAFinished;
  HubEvent<> OnOutfitUnlockStarted;
  HubEvent<> OnOutfitUnlockFinished;

  void ActivityRegistered(Activity* activity);
  void ActivityDeregistered(Activity* activity);
  void FinishCurrent();
  void RequestActivity(Text activityType);
  void ActivityReady(Text activityType);
  void ActivityFinished(Text activityType);
  void Celebrate(Text activityType);
  void LevelStarted(Text activityType, Level* level);
  void RequestTutorial(Text activityType, Level* level);
  void StartTutorial(TutorialItem* tutorialInfo, Level* level);
  void RequestTutorialPause(Text activityType, Level* level);
  void RequestTutorialRestart(Text activityType, Level* level);
  void EndTutorial(Text activityType, Level* level);
  void LevelCompleted(Text activityType, Level* level, int totalCoinsEarned, int starsEarned);
  void LevelCelebrationCompleted(Text activityType, Level* level, int totalCoinsEarned,
                                 int starsEarned);
  void NextTask(Text activityType, Task* task);
  void TaskCompleted(Text activityType, Task* task, int coins);
  // Reaches the handlers of TaskCompletedEvent.
  void SubTaskCompleted(Text activityType, Task* task, int coins);
  void RequestItemOnMenu(Text activityType);
  void LevelMenuExapanded(bool expanded);
  void LevelSelected(const LevelItem& levelItem);
  void RefreshProgress(Text activityType, int level, int tasks);
  void QAndAStarted();
  void QAndAUnlocked(QASequence* sequence);
  void QAndAFinished();
  void OutfitUnlockStarted();
  void OutfitUnlockFinished();
};
