#include "activities/level.h"

#include "activities/payload_readers.h"
#include "activities/tutorial_timeline_controller.h"
#include "core/events/event_manager.h"
#include "core/level_stars.h"
#include "core/player_status.h"
#include "diagnostics/activity_analytics_agent.h"
#include "diagnostics/level_analytics_agent.h"
#include "engine/gameobject.h"
#include "engine/preferences.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"

// Wherever this type can exist, the hubs can read it.
[[maybe_unused]] static const bool kPayloadReadersInstalled = InstallActivityPayloadReaders();

void Level::SetWrongAnswers(int value) {
  if (value > 0 && value > wrongAnswers) {
    if (ActivityAnalyticsAgent::Exists())
      ActivityAnalyticsAgent::Instance()->OnWrongAnswer(ActivityName);
    if (LevelAnalyticsAgent::Exists()) LevelAnalyticsAgent::Instance()->OnWrongAnswer(ActivityName);
  }
  wrongAnswers = value;
}

std::string Level::GetStarsSaveKey(const std::string& activityName, int levelNumber) {
  return LevelStars::SaveKey(activityName, levelNumber);
}

int Level::GetStars(const std::string& activityName, int levelNumber) {
  return LevelStars::Get(activityName, levelNumber);
}

int Level::CurrentStars() const { return GetStars(ActivityName, levelNumber); }

int Level::StarsForWrongAnswers(int wrongAnswerCount) {
  if (wrongAnswerCount <= 0) return 3;
  if (wrongAnswerCount == 1) return 2;
  if (wrongAnswerCount <= 3) return 1;
  return 0;
}

// --- Life cycle

void Level::Awake() { GenerateTasks(); }

void Level::OnEnable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.EndTutorialEvent.Add(this, &Level::HandleEndTutorial);
  ev.LevelSelectedEvent.Add(this, &Level::OnLevelSelected);
  ev.LevelCompletedCelebrationCompleteEvent.Add(this, &Level::HandleCelebrationsComplete);
  totalWrongAnswers = 0;
  OnEnableHook();
}

void Level::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.EndTutorialEvent.Remove(this, &Level::HandleEndTutorial);
  ev.LevelSelectedEvent.Remove(this, &Level::OnLevelSelected);
  ev.LevelCompletedCelebrationCompleteEvent.Remove(this, &Level::HandleCelebrationsComplete);
  OnDisableHook();
}

void Level::Start() {
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu("ActivityStartScreen");
  if (MainHud* hud = MainHud::instance.get()) hud->MoveElementsOut();
}

void Level::OnDestroy() {
  if (LevelAnalyticsAgent::Exists())
    LevelAnalyticsAgent::Instance()->OnLevelFinish(ActivityName, this);
  OnDestroyHook();
}

void Level::OnReadyForTutorial() {
  if (!IsLive()) return;  // Play came for a level already on its way out
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu("MainHud");
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelStarted(ActivityName, this);
  // The kind sets up its hands and numbers before the tutorial is asked for: with no tutorial
  // the request ends it at once and the first task starts inside it, which must find the
  // face already prepared rather than have its hand locked afterwards.
  OnStartHook();
  RequestOwnTutorial();
}

void Level::RequestOwnTutorial() {
  awaitingTutorialEnd_ = true;
  EventManager::ActivityEvents().RequestTutorial(ActivityName, this);
}

void Level::HandleEndTutorial(const std::string& activity, Level* level) {
  // An end for another level, or one that outlived its level, starts nothing here.
  if (!IsLive() || level != this) return;
  awaitingTutorialEnd_ = false;
  OnEndTutorial(activity, level);
}

void Level::HandleCelebrationsComplete(const std::string& activity, Level* lvl, int coins,
                                       int stars) {
  if (!IsLive()) return;
  OnLevelCelebrationsComplete(activity, lvl, coins, stars);
}

void Level::OnEndTutorial(const std::string&, Level*) {}

void Level::OnLevelCelebrationsComplete(const std::string&, Level* lvl, int, int starsEarned) {
  if (lvl != this || CurrentStars() >= starsEarned) return;
  PlayerStatus::GetInstance().SetIntValue(StarSaveKey(), starsEarned);
}

bool Level::IsTaskForThisLevel(const Task*) const { return false; }

// --- Announcements

void Level::TaskCompletedEvent(Task* task, int coinsEarned) {
  EventManager::ActivityEvents().TaskCompleted(ActivityName, task, coinsEarned);
}

void Level::NextTaskEvent(Task* task) {
  EventManager::ActivityEvents().NextTask(ActivityName, task);
}

void Level::CelebrateEvent() { EventManager::ActivityEvents().Celebrate(ActivityName); }

void Level::LevelCompleted() {
  EventManager::ActivityEvents().LevelCompleted(ActivityName, this, coinsOnLevelComplete,
                                                GetStars());
  // A completed level is progress worth a sync point, after everything it earned is written.
  engine::Preferences::Sync();
  EndLevel();
}

void Level::OnSublevelDowngrade() {
  if (LevelAnalyticsAgent::Exists())
    LevelAnalyticsAgent::Instance()->OnSubLevelDowngrade(ActivityName);
}

void Level::OnLevelSelected(const LevelItem&) {
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->StopCurrentAnimAndClearQueue(true);
  EndLevel();
}

void Level::EndLevel() {
  if (hasEnded_) return;
  hasEnded_ = true;
  // Nothing it scheduled may act for it any more: a pending answer would still be judged and
  // paid, a pending task started.
  CancelInvoke();
  StopAllCoroutines();
  OnEndLevelHook();
  // A tutorial still playing for it stops now, as a skip would end it, rather than end later
  // and be taken for the next level's.
  if (awaitingTutorialEnd_ && TutorialTimelineController::IsPlayingTutorial()) {
    awaitingTutorialEnd_ = false;
    EventManager::ActivityEvents().EndTutorial(ActivityName, this);
  }
  engine::Destroy(gameObject());
}
