/*
 * Runs one playable activity from spawn to teardown. It registers in Awake, listens to the event
 * hub while enabled, and in Start either begins at once or leaves that to the scene change or the
 * start screen. Levels are made from templates one at a time: starting one ends the running one,
 * resets the task count and works out the number that follows. Finished tasks and celebrations
 * come back as hub events rather than direct calls. Teardown does its work once, whichever of
 * DestroyActivity and OnDestroy arrives first.
 */
#include "activities/activity.h"

#include "activities/activity_manager.h"
#include "activities/payload_readers.h"
#include "activities/quorin_activity_lookups.h"
#include "core/component_provider.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "diagnostics/activity_analytics_agent.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "presentation/background_music.h"
#include "ui/activity_readers.h"
#include "ui/activity_start_screen.h"
#include "ui/menu_manager.h"

// Wherever this type can exist, the hubs can read it.
[[maybe_unused]] static const bool kPayloadReadersInstalled = InstallActivityPayloadReaders();
// ... and so can the guide's director.
[[maybe_unused]] static const bool kDirectorLookupsInstalled = InstallQuorinActivityLookups();

// ... and so can the menus.
[[maybe_unused]] static const bool kMenuReadersInstalled = [] {
  // The menus hold activities as plain engine components, so the casts happen in here. A missing
  // registry reads as no activities, and a component of another type as level 0.
  ActivityReaderFunctions functions;
  functions.numActivities = [] {
    return ActivityManager::Exists() ? ActivityManager::Instance()->NumActivities() : 0;
  };
  functions.lastActivity = []() -> engine::Component* {
    return ActivityManager::Exists() ? ActivityManager::Instance()->GetLastActivity() : nullptr;
  };
  functions.currentLevelNumber = [](engine::Component* c) {
    const auto* activity = dynamic_cast<const Activity*>(c);
    return activity ? activity->CurrentLevelNumber() : 0;
  };
  functions.play = [](engine::Component* c) {
    auto* activity = dynamic_cast<Activity*>(c);
    if (!activity) return;
    // With a level already running, Play is passed to that level; otherwise the activity itself
    // starts, main HUD included.
    if (Level* level = activity->GetCurrentLevel()) {
      level->OnReadyForTutorial();
    } else {
      activity->StartActivity();
    }
  };
  // The games that name themselves (balloon, swing) come with the mini-games.
  functions.gameTitle = [](engine::Component*) { return std::string(); };
  ActivityReaders::Install(functions);
  return true;
}();

namespace {

std::string WithoutClone(std::string name) {
  static const std::string kClone = "(Clone)";
  // Searches again after each erase, so an object cloned from a clone, "Shop(Clone)(Clone)", still
  // comes out as "Shop".
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
    name.erase(at, kClone.size());
  return name;
}

}  // namespace

std::string Activity::ActivityTypeName() const {
  return activityTypeField ? activityTypeField->activityType : std::string();
}

int Activity::CurrentLevelNumber() const {
  if (Level* level = currentLevel.get()) return level->levelNumber;
  // With nextLevelNumber at its initial 0 and no level made yet, this gives -1.
  return nextLevelNumber - 1;
}

void Activity::LookUpTypeField() {
  // During the teardown the name component may already be on its way out: keep the last one.
  if (auto* field = GetComponent<ActivityTypeField>())
    activityTypeField = engine::Ref<ActivityTypeField>(field);
}

// --- Life cycle

void Activity::Awake() {
  // The registry is never created here: an activity without one stays unregistered.
  if (ActivityManager::Exists()) ActivityManager::Instance()->RegisterActivity(this);
}

void Activity::OnEnable() {
  // Read before the subclass hook runs, so that the hook can already use the activity name.
  LookUpTypeField();
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelCompletedEvent.Add(this, &Activity::OnLevelCompletedEvent);
  ev.LevelCompletedCelebrationCompleteEvent.Add(this, &Activity::OnLevelCelebrationComplete);
  ev.TaskCompletedEvent.Add(this, &Activity::OnTaskCompletedEvent);
  OnEnableHook();
}

void Activity::OnDisable() {
  if (TouchInput* router = ComponentProvider::TouchInput.get()) router->RemoveNullCallbacks();
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelCompletedEvent.Remove(this, &Activity::OnLevelCompletedEvent);
  ev.LevelCompletedCelebrationCompleteEvent.Remove(this, &Activity::OnLevelCelebrationComplete);
  ev.TaskCompletedEvent.Remove(this, &Activity::OnTaskCompletedEvent);
  OnDisableHook();
}

void Activity::Start() {
  LookUpTypeField();
  // Goes out in either case, also when the check further down leaves the start itself for later.
  EventManager::ActivityEvents().ActivityReady(ActivityTypeName());
  if (BackgroundMusic* music = BackgroundMusic::Instance()) {
    music->PlayNewBackgroundMusic(backgroundMusicName, 0.f);
    music->SetBackgroundMusicVolume(backgroundMusicVolume);
  }
  // The end of the scene change, or Play on the start screen, starts the activity later.
  if (GameStatus::GetInstance().InSceneTransition() || ActivityStartScreen::IsShown()) return;
  // Reached when neither a scene change nor the start screen will start the activity. This path
  // calls the start step directly, without the main HUD that StartActivity shows.
  engine::Log::Warning("No Scene transistion. Assuming direct load.");
  OnActivityStart();
}

void Activity::OnDestroy() { Teardown(); }

void Activity::DestroyActivity() {
  // Has to come before the destruction, while the object's name and components can still be read.
  // The OnDestroy that follows finds the flag set and returns.
  Teardown();
  engine::Destroy(gameObject());
}

void Activity::Teardown() {
  if (hasBeenDestroyed) return;
  // Set before any event is raised, so a listener that destroys this activity again gets straight
  // back out.
  hasBeenDestroyed = true;
  engine::Log::Notice("Activity Destroyed [" + gameObject()->name() + "]");
  if (ActivityManager::Exists()) ActivityManager::Instance()->DeregisterActivity(this);
  if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->PlayNewBackgroundMusic("", 0.f);
  LookUpTypeField();
  EventManager::ActivityEvents().ActivityFinished(ActivityTypeName());
  OnActivityFinish();
}

// --- Play

void Activity::StartActivity() {
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu("MainHud");
  OnActivityStart();
}

int Activity::NextLevelNumberAfter(int n, int templateCount) {
  const int next = n + 1;
  // With 5 templates, 3 is followed by 4. With one template or none there is nothing to wrap
  // round, and the number just counts up.
  if (next < templateCount || templateCount <= 1) return next;
  const int span = templateCount - 1;
  // After 4 of 5 templates, next is 5 and span is 4, so 5 - 4 * 1 = 1. After 1 of 2 templates, 2 -
  // 1 * 2 = 0, which the last line lifts to 1.
  const int wrapped = next - span * (next / span);
  // Two templates would wrap to 0, the free play: the lessons start again at 1.
  return wrapped == 0 ? 1 : wrapped;
}

Level* Activity::StartLevelByNumber(int levelNumber) {
  // Points into the levels list and is used again after EndLevel, so that list must not be resized
  // in between.
  const LevelTemplate* found = nullptr;
  for (const LevelTemplate& t : levels) {
    // An entry whose template has no build function is passed over, so a later entry with the same
    // number can still match.
    if (t.levelNumber == levelNumber && t.prefab.build) {
      found = &t;
      break;
    }
  }
  // Leaves before anything changes: the running level, the task count and the next number stay as
  // they were.
  if (!found) {
    engine::Log::Error("[" + WithoutClone(gameObject()->name()) +
                       "]: Level requested not found. Number [" + std::to_string(levelNumber) +
                       "]");
    return nullptr;
  }
  // One level at a time: the running one ends before the next is made.
  if (Level* running = currentLevel.get()) running->EndLevel();
  const int count = static_cast<int>(levels.size());
  engine::GameObject* spawned = engine::World::Get().Instantiate(found->prefab, transform());
  Level* level = spawned ? spawned->GetComponent<Level>() : nullptr;
  currentLevel = engine::Ref<Level>(level);
  if (level) level->ActivityName = ActivityTypeName();
  numTasksCompleted = 0;
  // Moves on even when the spawned object carries no Level, in which case the caller gets null.
  nextLevelNumber = NextLevelNumberAfter(levelNumber, count);
  return level;
}

Level* Activity::StartNextLevel() {
  Level* level = StartLevelByNumber(nextLevelNumber);
  currentLevel = engine::Ref<Level>(level);
  return level;
}

Level* Activity::GetLevelFromTask(const Task* task) const {
  if (Level* level = currentLevel.get(); level && level->IsTaskForThisLevel(task)) return level;
  // Templates are factories that hold no tasks of their own, so no other level owns one.
  return nullptr;
}

void Activity::CelebrateEvent() { EventManager::ActivityEvents().Celebrate(ActivityTypeName()); }

void Activity::StartTutorialEvent(Level* level) {
  EventManager::ActivityEvents().RequestTutorial(ActivityTypeName(), level);
}

// The count goes up through the hub, so it does so only while this component is enabled and
// subscribed.
void Activity::TaskCompleted(int coinsEarned) {
  // Counted by this activity's own task-completed handler.
  EventManager::ActivityEvents().TaskCompleted(ActivityTypeName(), nullptr, coinsEarned);
}

void Activity::WrongAnswer() {
  if (ActivityAnalyticsAgent::Exists())
    ActivityAnalyticsAgent::Instance()->OnWrongAnswer(ActivityTypeName());
}

// --- Hub handlers

void Activity::OnLevelCompletedEvent(const std::string&, Level*, int, int) {}

// Subclasses hear of a finished level only after its celebration; the earlier level-completed
// event does nothing here.
void Activity::OnLevelCelebrationComplete(const std::string&, Level* level, int, int) {
  OnLevelCompletedHook(level);
}

// Neither the name nor the task is looked at, so the null task sent by TaskCompleted counts as
// well. StartLevelByNumber sets the count back to zero.
void Activity::OnTaskCompletedEvent(const std::string&, Task*, int) { ++numTasksCompleted; }
