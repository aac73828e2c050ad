/*
 * Starts the levels of the telling-time room, follows them to their end and supplies the menus and
 * debug pages with what they ask. Each start, whether from LoadLevel, a celebration's end or a
 * selection, ends in InitLevel, which publishes the level through CurrentLevelRef and passes it
 * the clock. Completion takes two steps: OnLevelComplete records the next number and marks the
 * level in celebratedLevel_, and OnLevelCompletedHook later starts the next level if that mark
 * still stands. The current-task debug page reaches the level through currentLevel(), so it
 * follows whatever InitLevel last published.
 */
#include "activities/telling_time_activity.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "activities/activity_manager.h"
#include "activities/clock_control.h"
#include "activities/free_style_level.h"
#include "activities/level_menu_list.h"
#include "activities/telling_time_level.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/player_status.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/cast_memo.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "ui/activity_readers.h"
#include "ui/menu_manager.h"
#include "ui/repeat_instruction_button.h"
#include "ui/telling_time_hud.h"

namespace {

engine::Ref<TellingTimeLevel>& CurrentLevelRef() {
  static engine::Ref<TellingTimeLevel> level;
  // The hook is registered as a side effect of initialising a static, so it is added once, on the
  // first call. It empties the reference, which would otherwise be carried over a world reset.
  static const bool reset = (engine::World::AddResetHook([] { level.Reset(); }), true);
  (void)reset;
  return level;
}

PlayerStatus& Profile() { return PlayerStatus::GetInstance(); }

// A level as a lesson: a telling-time level that is not free play, worked out once per level.
class LessonMemo {
 public:
  TellingTimeLevel* operator()(Level* level) {
    if (!level) return nullptr;
    // seen_ goes empty with its object, so a new level placed at the address of a destroyed one is
    // still worked out afresh. A bare pointer would match here and return the old answer.
    if (seen_.get() != level) {
      seen_ = engine::Ref<const engine::Object>(level);
      auto* lesson = dynamic_cast<TellingTimeLevel*>(level);
      // Free play is turned away even if it also casts to a telling-time level. The null result is
      // remembered like any other, so it is not worked out again while the level stays the same.
      lesson_ = lesson && !dynamic_cast<FreeStyleLevel*>(level) ? lesson : nullptr;
    }
    return lesson_;
  }

 private:
  engine::Ref<const engine::Object> seen_;
  TellingTimeLevel* lesson_ = nullptr;
};

// The menus ask every frame of the same activity and level: their types are worked out once.
engine::CastMemo<TellingTimeActivity> askedActivity;
LessonMemo currentLesson;

// What the menus read of this activity.
[[maybe_unused]] const bool kMenuReadersInstalled = [] {
  TellingTimeReaderFunctions functions;
  functions.activity = []() -> engine::Component* {
    return ActivityManager::Exists()
               ? ActivityManager::Instance()->GetActivity<TellingTimeActivity>()
               : nullptr;
  };
  functions.isTellingTime = [](engine::Component* c) {
    return dynamic_cast<TellingTimeActivity*>(c) != nullptr;
  };
  // True only for a lesson whose tutorial is done and which is not between two tasks. No activity,
  // no level and free play all give false.
  functions.lessonAwaitsAnswer = [](engine::Component* c) {
    TellingTimeActivity* activity = askedActivity(c);
    TellingTimeLevel* lesson = activity ? currentLesson(activity->GetCurrentLevel()) : nullptr;
    return lesson && lesson->HasDoneTutorial() && !lesson->IsBeteweenTasks();
  };
  ActivityReaders::InstallTellingTime(functions);
  return true;
}();

// The telling-time level on a level's object: the one every template of this activity carries.
TellingTimeLevel* TellingTimeLevelOf(Level* level) {
  return level ? level->GetComponent<TellingTimeLevel>() : nullptr;
}

}  // namespace

TellingTimeLevel* TellingTimeActivity::currentLevel() { return CurrentLevelRef().get(); }

TellingTimeActivity* TellingTimeActivity::Instance() {
  if (!ActivityManager::Exists()) return nullptr;
  for (Activity* a : ActivityManager::Instance()->GetAllActivities())
    if (auto* found = dynamic_cast<TellingTimeActivity*>(a)) return found;
  return nullptr;
}

bool TellingTimeActivity::IsClockShowingAM() const {
  const ClockControl* clock = clockControl.get();
  return clock ? clock->IsAM() : true;
}

// --- Life cycle

void TellingTimeActivity::Awake() {
  Activity::Awake();
  if (allLevelsUnlocked)
    Profile().DebugOnlySetActivityUnlockedLevel(ACTITIY_TYPE_STRING, TT_LEVELS_COUNT);
}

void TellingTimeActivity::OnEnableHook() {
  // The list is overwritten with the templates that can be built and are enabled, in their old
  // order. The others are no longer in levels afterwards, so setting their flag later finds
  // nothing to enable here.
  std::vector<LevelTemplate> enabled;
  for (const LevelTemplate& t : levels)
    if (t.prefab.build && t.isLevelEnabled) enabled.push_back(t);
  levels = std::move(enabled);
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelSelectedEvent.Add(this, &TellingTimeActivity::OnLevelSelected);
  ev.LevelCompletedEvent.Add(this, &TellingTimeActivity::OnLevelComplete);
}

// Mirrors OnEnableHook pair for pair. A handler added there and missed here would stay subscribed
// while the activity is disabled.
void TellingTimeActivity::OnDisableHook() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelSelectedEvent.Remove(this, &TellingTimeActivity::OnLevelSelected);
  ev.LevelCompletedEvent.Remove(this, &TellingTimeActivity::OnLevelComplete);
}

void TellingTimeActivity::OnActivityStart() {
  if (GameStatus::GetInstance().InSceneTransition()) return;
  LoadLevel(0);
}

int TellingTimeActivity::GetNumTasks() const {
  const TellingTimeLevel* level = currentLevel();
  return level ? level->TotalLevelTasks() : 0;
}

// --- Levels

Level* TellingTimeActivity::StartFreePlayInstead() {
  // StartNextLevel takes its target from nextLevelNumber, so the 0 of free play has to be in place
  // before the call. The result can still be null, which the callers pass on to InitLevel.
  nextLevelNumber = 0;
  Level* level = StartNextLevel();
  Profile().ResetPreviousPlayedLevel(ACTITIY_TYPE_STRING);
  return level;
}

void TellingTimeActivity::LoadLevel(int levelNumber) {
  // A celebration still running loses its claim: its end finds no mark and will not replace the
  // level started here.
  celebratedLevel_ = nullptr;
  Level* level = StartLevelByNumber(levelNumber);
  if (!level) level = StartFreePlayInstead();
  InitLevel(TellingTimeLevelOf(level));
}

void TellingTimeActivity::InitLevel(TellingTimeLevel* level) {
  // A null level changes nothing: the profile and the current level keep their values and no
  // progress event goes out.
  if (!level) return;
  Profile().SetActivityLevel(ACTITIY_TYPE_STRING, level->levelNumber);
  // Published before the progress event, so a handler that asks currentLevel() or GetNumTasks()
  // gets this level and not the one before.
  CurrentLevelRef() = engine::Ref<TellingTimeLevel>(level);
  level->clockControl = clockControl;
  EventManager::ActivityEvents().RefreshProgress(ACTITIY_TYPE_STRING, level->levelNumber,
                                                 level->totalLevelTasks);
}

void TellingTimeActivity::OnLevelComplete(const std::string&, Level* level, int, int) {
  if (!level) return;
  // Only the running level earns the mark; a completion reported for another level is still
  // recorded below but leads to no start.
  if (level == GetCurrentLevel()) celebratedLevel_ = level;
  // Never above the last lesson: after it comes lesson 1 again.
  const int next = std::min(level->levelNumber + 1, TT_LEVELS_COUNT);
  // Free play (0) records 1, lesson 5 records 6, and 17 + 1 is cut back to 17.
  Profile().SetActivityLevel(ACTITIY_TYPE_STRING, next);
  if (MenuManager* menus = MenuManager::Instance())
    if (TellingTimeHud* hud = menus->GetMenu<TellingTimeHud>())
      if (LevelMenuList* list = hud->levelMenuList.get()) list->LoadMenuItems(ACTITIY_TYPE_STRING);
}

void TellingTimeActivity::OnLevelCompletedHook(Level* celebrated) {
  // After the child has chosen another level (or for another level's celebration) the end of a
  // celebration starts nothing.
  if (!celebratedLevel_ || (celebrated && celebrated != celebratedLevel_)) return;
  // Cleared before the start, so a second call for the same celebration stops at the check above
  // instead of moving on twice. A null argument passes that check and counts as the remembered
  // level.
  celebratedLevel_ = nullptr;
  Level* level = StartNextLevel();
  if (!level) level = StartFreePlayInstead();
  InitLevel(TellingTimeLevelOf(level));
}

void TellingTimeActivity::OnLevelSelected(const LevelItem& levelItem) {
  celebratedLevel_ = nullptr;
  nextLevelNumber = levelItem.levelNumber;
  // There is no fallback to free play here: a null from StartNextLevel makes InitLevel do nothing.
  InitLevel(TellingTimeLevelOf(StartNextLevel()));
}

// --- Debug pages

namespace {

// 5 becomes "05" and 12 stays "12"; a longer number is not cut, since 16 characters hold any
// 32-bit int with its sign.
std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

using Page = std::shared_ptr<VTDebugMenu>;
using Button = std::shared_ptr<VTDebugMenuButton>;

Button MakeButton(const std::string& label, std::function<void()> onPress) {
  return std::make_shared<VTDebugMenuButton>(label, std::move(onPress));
}

// A button may be kept beyond its page: then it refreshes nothing.
void Refresh(const VTDebugMenu::Handle& page) {
  if (VTDebugMenu* p = page.get()) p->RefreshText();
}

std::string CurrentTaskText() {
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  TellingTimeTask* task = level ? level->CurrentTask() : nullptr;
  if (!task) return "Current level is null";
  const std::string& r = VTDebugMenu::TEXT_RETURN;
  return "Current task: " + std::to_string(task->Hours) + ":" + TwoDigits(task->Minutes) + r + r +
         "Minutes source type: " + TimeUtil::MinuteSourceTypeName(level->minuteSourceType) + r +
         "Use AM/PM: " + engine::FormatBool(level->useAMPM) + r +
         "Use 24H format: " + engine::FormatBool(level->use24hFormat) + r +
         "Use Half Qaurter: " + engine::FormatBool(level->useHalfQuarter) + r +
         "Use Period of Day: " + engine::FormatBool(level->usePeriodOfDay) + r +
         "Force Instruction next hour: " + engine::FormatBool(level->forceInstructionToNextHour) +
         r;
}

// Changes the current task's time and announces it again.
void ChangeTask(int hourStep, int minuteStep) {
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  TellingTimeTask* task = level ? level->CurrentTask() : nullptr;
  if (!task) return;
  // In C++ the remainder keeps the sign, so 24 is added before the second remainder: 0 - 1 gives
  // -1, then 23. Minutes wrap the same way, 55 + 5 to 0 and 0 - 5 to 55, and do not carry into the
  // hour.
  task->Hours = ((task->Hours + hourStep) % 24 + 24) % 24;
  task->Minutes = ((task->Minutes + minuteStep) % 60 + 60) % 60;
  level->DebugBroadcastNewTask();
}

Page BuildCurrentTaskPage() {
  auto page = std::make_shared<VTDebugMenu>("Current Task");
  page->AddInfoTextFunction(CurrentTaskText, false);
  // The callbacks hold this handle and not the shared pointer. The page keeps its buttons and they
  // keep the callbacks, so a shared pointer in them would hold the page alive in a cycle.
  const VTDebugMenu::Handle self = page->handle();
  for (int i = 0; i < 5; ++i) page->AddButton(MakeButton("", nullptr));
  page->AddButton(MakeButton("Refresh", [self] { Refresh(self); }));
  page->AddButton(MakeButton("Repeat Instruction", [] {
    if (RepeatInstructionButton* button = RepeatInstructionButton::Instance())
      button->RepeatInstruction();
  }));
  const auto change = [self](int h, int m) {
    return [self, h, m] {
      ChangeTask(h, m);
      Refresh(self);
    };
  };
  page->AddButton(MakeButton("Decrease\n\rHour", change(-1, 0)));
  page->AddButton(MakeButton("Increase\n\rHour", change(1, 0)));
  page->AddButton(MakeButton("Decrease\n\rMinute", change(0, -5)));
  page->AddButton(MakeButton("Increase\n\rMinute", change(0, 5)));
  page->AddButton(MakeButton("Generate\n\rNew Task", [self] {
    TellingTimeLevel* level = TellingTimeActivity::currentLevel();
    if (level && level->CurrentTask()) level->DebugGenerateNewTask();
    Refresh(self);
  }));
  return page;
}

Page BuildTutorialsPage() {
  const std::string activity = TellingTimeActivity::ACTITIY_TYPE_STRING;
  const int count = TellingTimeActivity::TT_LEVELS_COUNT;
  auto page = std::make_shared<VTDebugMenu>("Telling Time\n\rTutorials");
  page->AddInfoTextFunction(
      [activity, count] {
        std::string text;
        for (int level = 1; level <= count; ++level)
          text += "Has seen Tutorial for Level " + TwoDigits(level) + " : " +
                  engine::FormatBool(Profile().GetTutorialSeen(activity, level)) +
                  VTDebugMenu::TEXT_RETURN;
        return text;
      },
      false);
  const VTDebugMenu::Handle self = page->handle();
  const auto setAll = [self, activity, count](bool seen) {
    // The outer lambda runs while the page is built and fixes seen; this inner one runs on each
    // press.
    return [self, activity, count, seen] {
      for (int level = 1; level <= count; ++level) Profile().SetTutorialSeen(activity, level, seen);
      Refresh(self);
    };
  };
  page->AddButton(MakeButton("Set All\n\rViewed", setAll(true)));
  page->AddButton(MakeButton("Set All\n\rUnviewed", setAll(false)));
  for (int level = 1; level <= count; ++level) {
    page->AddButton(MakeButton("Toggle\n\rLevel " + TwoDigits(level), [self, activity, level] {
      Profile().SetTutorialSeen(activity, level, !Profile().GetTutorialSeen(activity, level));
      Refresh(self);
    }));
  }
  return page;
}

Page BuildLevelProgressPage() {
  const std::string activity = TellingTimeActivity::ACTITIY_TYPE_STRING;
  auto page = std::make_shared<VTDebugMenu>("Telling Time\n\rLevel Progress");
  page->AddInfoTextFunction(
      [activity] {
        return "Current Max Level Reached : " + TwoDigits(Profile().GetUnlockedLevel(activity));
      },
      false);
  const VTDebugMenu::Handle self = page->handle();
  const auto set = [self, activity](std::function<int(int)> next) {
    // next turns the present maximum, read at the moment of the press, into the new one: at 4,
    // Increase writes 5, while Unlock All writes the last lesson whatever the old value.
    return [self, activity, next] {
      Profile().DebugOnlySetActivityUnlockedLevel(activity,
                                                  next(Profile().GetUnlockedLevel(activity)));
      Refresh(self);
    };
  };
  page->AddButton(
      MakeButton("Unlock All", set([](int) { return TellingTimeActivity::TT_LEVELS_COUNT; })));
  page->AddButton(MakeButton("Increase\n\rMax Level", set([](int n) { return n + 1; })));
  page->AddButton(MakeButton("Decrease\n\rMax Level", set([](int n) { return n - 1; })));
  return page;
}

}  // namespace

void TellingTimeActivity::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  auto root = std::make_shared<VTDebugMenu>("Telling Time");
  root->AddButton(std::make_shared<VTDebugMenuButton>(BuildCurrentTaskPage()));
  root->AddButton(std::make_shared<VTDebugMenuButton>(BuildTutorialsPage()));
  root->AddButton(std::make_shared<VTDebugMenuButton>(BuildLevelProgressPage()));
  VTDebugMenuManager::RegisterRootDebugMenu(root);
}
