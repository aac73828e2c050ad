/*
 * Announces what happens during activity play. Each method builds its log text, hands it to
 * LogUtil and then raises a hub event with the arguments unchanged. Because the log comes first,
 * an event's line precedes those of further events its handlers raise. The text helpers cope with
 * a missing level or task, but handlers still receive the null pointer itself.
 */
#include "core/events/activity_events.h"

#include <string>

#include "core/events/payload_readers.h"
#include "core/log_util.h"
#include "core/qa_sequence.h"
#include "core/task.h"
#include "core/tutorial_item.h"
#include "engine/text_format.h"

namespace {

// There is no null test here, so PayloadReaders decides how a missing activity reads.
std::string ActivityText(const Activity* activity) {
  return PayloadReaders::ActivityName(activity);
}

// A level is written as its number, a missing one as "NULL".
std::string LevelText(const Level* level) {
  return level ? std::to_string(PayloadReaders::LevelNumber(level)) : "NULL";
}

// A task is written as its class name, a missing one as nothing.
std::string TaskText(const Task* task) { return task ? TypeNameOf(typeid(*task)) : ""; }

}  // namespace

void ActivityEvents::ActivityRegistered(Activity* activity) {
  // The text arguments are built before the call, whatever LogUtil then does with them.
  LogUtil::EventJoined("ActivityRegistered ", ActivityText(activity));
  OnActivityRegistered.Raise(activity);
}

void ActivityEvents::ActivityDeregistered(Activity* activity) {
  LogUtil::EventJoined("ActivityDeregistered ", ActivityText(activity));
  OnActivityDeregistered.Raise(activity);
}

void ActivityEvents::FinishCurrent() {
  // The logged name differs from the method's, so search the log for RequestFinishCurrent.
  LogUtil::Event("RequestFinishCurrent ");
  FinishCurrentEvent.Raise();
}

// The type travels as text and is not checked here; an unknown or empty one reaches the handlers
// as it is.
void ActivityEvents::RequestActivity(Text activityType) {
  LogUtil::EventJoined("RequestActivity ", activityType);
  RequestActivityEvent.Raise(activityType);
}

void ActivityEvents::ActivityReady(Text activityType) {
  LogUtil::EventJoined("ActivityReady ", activityType);
  ActivityReadyEvent.Raise(activityType);
}

void ActivityEvents::ActivityFinished(Text activityType) {
  LogUtil::EventJoined("ActivityFinished ", activityType);
  ActivityFinishedEvent.Raise(activityType);
}

void ActivityEvents::Celebrate(Text activityType) {
  LogUtil::EventJoined("Celebrate ", activityType);
  CelebrateEvent.Raise(activityType);
}

void ActivityEvents::LevelStarted(Text activityType, Level* level) {
  // A missing level is logged as NULL and the event still goes out.
  LogUtil::EventJoined("LevelStarted activity ", activityType, " level: ", LevelText(level));
  LevelStartedEvent.Raise(activityType, level);
}

void ActivityEvents::RequestTutorial(Text activityType, Level* level) {
  LogUtil::EventJoined("RequestTutorial ", activityType, " for level: ", LevelText(level));
  RequestTutorialEvent.Raise(activityType, level);
}

void ActivityEvents::StartTutorial(TutorialItem* tutorialInfo, Level* level) {
  // A missing item only empties the name in the log; StartTutorialEvent is raised all the same, so
  // its handlers must expect null.
  const std::string name = tutorialInfo ? tutorialInfo->ActvitiyName : "";
  LogUtil::EventJoined("StartTutorial ", name, " for level: ", LevelText(level));
  StartTutorialEvent.Raise(tutorialInfo, level);
}

void ActivityEvents::RequestTutorialPause(Text activityType, Level* level) {
  LogUtil::EventJoined("RequestTutorialPause ", activityType, " for level: ", LevelText(level));
  RequestTutorialPauseEvent.Raise(activityType, level);
}

void ActivityEvents::RequestTutorialRestart(Text activityType, Level* level) {
  LogUtil::EventJoined("RequestTutorialRestart ", activityType, " for level: ", LevelText(level));
  RequestTutorialRestartEvent.Raise(activityType, level);
}

void ActivityEvents::EndTutorial(Text activityType, Level* level) {
  LogUtil::EventJoined("EndTutorial ", activityType, " for level: ", LevelText(level));
  EndTutorialEvent.Raise(activityType, level);
}

void ActivityEvents::LevelCompleted(Text activityType, Level* level, int totalCoinsEarned,
                                    int starsEarned) {
  // Stars are absent from the log line, though handlers receive them as the last argument.
  LogUtil::EventJoined("LevelCompletedEvent ", activityType, " for level: ", LevelText(level),
                       " totalCoinsEarned ", std::to_string(totalCoinsEarned));
  LevelCompletedEvent.Raise(activityType, level, totalCoinsEarned, starsEarned);
}

void ActivityEvents::LevelCelebrationCompleted(Text activityType, Level* level,
                                               int totalCoinsEarned, int starsEarned) {
  LogUtil::EventJoined("LevelCelebrationCompleted ", activityType, " for level: ", LevelText(level),
                       " totalCoinsEarned ", std::to_string(totalCoinsEarned));
  // Carries the same payload as LevelCompletedEvent but is a separate event. A handler attached to
  // both would see the same coins and stars twice if both are reported for one level, so rewards
  // belong in just one of them.
  LevelCompletedCelebrationCompleteEvent.Raise(activityType, level, totalCoinsEarned, starsEarned);
}

void ActivityEvents::NextTask(Text activityType, Task* task) {
  // The logged task is its class name, so two tasks of one class look alike in the log.
  LogUtil::EventJoined("NextTask ", activityType, " question ", TaskText(task));
  NextTaskEvent.Raise(activityType, task);
}

void ActivityEvents::TaskCompleted(Text activityType, Task* task, int coins) {
  LogUtil::EventJoined("TaskCompleted ", activityType, " task ", TaskText(task),
                       " with coins: ", std::to_string(coins));
  // The coins are passed on as given, with no range check or running total.
  TaskCompletedEvent.Raise(activityType, task, coins);
}

void ActivityEvents::SubTaskCompleted(Text activityType, Task* task, int coins) {
  // Only this log text sets a sub-task apart: the event and its payload have the form of a full
  // task. Handlers that count tasks or add up coins therefore include sub-tasks.
  LogUtil::EventJoined("SubTaskCompleted ", activityType, " task ", TaskText(task),
                       " with coins: ", std::to_string(coins));
  TaskCompletedEvent.Raise(activityType, task, coins);
}

void ActivityEvents::RequestItemOnMenu(Text activityType) {
  LogUtil::EventJoined("RequestItemOnMenu ", activityType);
  RequestItemOnMenuEvent.Raise(activityType);
}

void ActivityEvents::LevelMenuExapanded(bool expanded) {
  LogUtil::EventJoined("LevelMenuExapandedEvent ", engine::FormatBool(expanded));
  LevelMenuExapandedEvent.Raise(expanded);
}

// Taken by reference, so unlike the pointer payloads there is no missing case to handle. The log
// shows only the level number, while handlers get the whole item.
void ActivityEvents::LevelSelected(const LevelItem& levelItem) {
  LogUtil::EventJoined("LevelSelected ", std::to_string(levelItem.levelNumber));
  LevelSelectedEvent.Raise(levelItem);
}

// Here the level is a plain number, not a Level pointer, so LevelText is not needed.
void ActivityEvents::RefreshProgress(Text activityType, int level, int tasks) {
  LogUtil::EventJoined("RefreshProgress for activity  ", activityType, " lvl ",
                       std::to_string(level), " total tasks ", std::to_string(tasks));
  RefreshProgressEvent.Raise(activityType, level, tasks);
}

void ActivityEvents::QAndAStarted() {
  LogUtil::Event("Q and A has started.");
  OnQAndAStarted.Raise();
}

void ActivityEvents::QAndAUnlocked(QASequence* sequence) {
  // A missing sequence is logged with empty brackets, and handlers still receive the null pointer.
  const std::string id = sequence ? sequence->questionID : "";
  LogUtil::EventJoined("Q and A sequence unlocked [", id, "].");
  OnQAndAUnlocked.Raise(sequence);
}

void ActivityEvents::QAndAFinished() {
  LogUtil::Event("Q and A has finished.");
  OnQAndAFinished.Raise();
}

// Start and finish carry no payload and nothing here pairs them, so callers must report both in
// order.
void ActivityEvents::OutfitUnlockStarted() {
  LogUtil::Event("Outfit Unlock has started.");
  OnOutfitUnlockStarted.Raise();
}

void ActivityEvents::OutfitUnlockFinished() {
  LogUtil::Event("Outfit Unlock has finished.");
  OnOutfitUnlockFinished.Raise();
}
