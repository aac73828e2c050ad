#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "activities/clock_answers.h"
#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/free_style_level.h"
#include "activities/level_menu_item.h"
#include "activities/level_menu_list.h"
#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "app/game_session.h"
#include "core/component_provider.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"
#include "presentation/camera_manager.h"
#include "presentation/cm_camera.h"
#include "ui/activity_start_screen.h"
#include "ui/level_complete_ui.h"
#include "ui/menu_manager.h"
#include "ui/move_element_in.h"
#include "ui/telling_time_hud.h"
#include "ui/transition_element.h"

namespace {

constexpr double kDegreesPerFrame = 8.0;  // how fast a child turns a hand
constexpr int kLookAtCelebration = 90;    // frames between a lesson's end and the next choice
constexpr int kOutcomeWait = 90;          // frames to wait for the judgement of a release
constexpr int kLookBeforeTap = 10;        // frames between a control coming in and its tap
constexpr int kTapSettle = 30;            // frames a tap is given to take effect before another
// Game seconds a control may take to come before the run ends as a time-out: the longest wait
// on the way is the free play's intro before press-to-start (about 20 s) or a lesson's start
// screen and tutorial before the level-select button.
constexpr double kControlPatience = 60.0;

// --- The real controls a child taps to choose a lesson

using TransitionState = TransitionElement::ETransitionState;

bool IsIn(const TransitionElement* element) {
  return element && element->CurentTransitionState() == TransitionState::IN;
}

// Where a tap on the control lands: the centre of its rectangle, when that point is on the
// screen and a tap there reaches the control itself (nothing lies over it).
std::optional<engine::Vector2> TapPoint(engine::GameObject* control) {
  if (!control || !control->activeInHierarchy()) return std::nullopt;
  const auto* element = control->GetComponent<engine::UIElement>();
  if (!element) return std::nullopt;
  const engine::Vector2 at = element->screenRect().center();
  if (at.x < 0 || at.y < 0 || at.x > engine::Screen::width() || at.y > engine::Screen::height())
    return std::nullopt;
  if (engine::PointerInputModule::FindClickTarget(at) != control) return std::nullopt;
  return at;
}

TellingTimeHud* Hud() {
  MenuManager* menus = MenuManager::Instance();
  return menus ? menus->GetMenu<TellingTimeHud>() : nullptr;
}

// The celebration of a completion not yet left by its level buttons; none otherwise.
LevelCompleteUI* Celebrating() {
  LevelCompleteUI* ui = LevelCompleteUI::GetInstance();
  return ui && !ui->activityType.empty() ? ui : nullptr;
}

bool ButtonsIn(const LevelCompleteUI& ui) {
  if (ui.levelCompleteButtons.empty()) return false;
  for (const auto& button : ui.levelCompleteButtons)
    if (!IsIn(button.get())) return false;
  return true;
}

// One of the celebration's level buttons, by the name the room gives it.
engine::GameObject* CelebrationButton(LevelCompleteUI& ui, const char* name) {
  for (const auto& button : ui.levelCompleteButtons)
    if (MoveElementIn* element = button.get(); element && element->gameObject()->name() == name)
      return element->gameObject();
  return nullptr;
}

// The level menu's tile of a lesson.
engine::GameObject* Tile(const LevelMenuList& list, int lesson) {
  engine::GameObject* content = list.viewportContent.get();
  if (!content) return nullptr;
  engine::Transform* tiles = content->transform();
  for (int i = 0; i < tiles->childCount(); ++i) {
    engine::GameObject* go = tiles->GetChild(i)->gameObject();
    const auto* tile = go->GetComponent<LevelMenuItem>();
    if (tile && tile->item.levelNumber == lesson) return go;
  }
  return nullptr;
}

class Autoplayer {
 public:
  Autoplayer(GameSession& session, const AutoplayOptions& options, const AutoplayWatcher& watcher)
      : session_(session), options_(options), watcher_(watcher), random_(session.driverRandom()) {
    ActivityEvents& hub = EventManager::ActivityEvents();
    completedId_ =
        hub.LevelCompletedEvent.Add([this](const std::string&, Level* level, int, int stars) {
          OnLevelCompleted(level, stars);
        });
  }
  ~Autoplayer() { EventManager::ActivityEvents().LevelCompletedEvent.Remove(completedId_); }

  AutoplayReport Run() {
    report_.lessonsWanted = options_.lessons;
    const uint64_t last = session_.frame() + session_.FramesFor(options_.seconds);
    while (static_cast<int>(report_.lessons.size()) < options_.lessons) {
      if (session_.frame() >= last || session_.quitRequested()) {
        report_.timedOut = true;
        break;
      }
      Think();
      if (gaveUp_) break;
      session_.Step();
      AfterFrame();
    }
    PlayerStatus& profile = PlayerStatus::GetInstance();
    report_.coins = profile.Coins();
    report_.session = profile.NumSessions();
    report_.errorsLogged = session_.errorsLogged();
    report_.frames = session_.frame();
    report_.gameSeconds = session_.gameSeconds();
    return report_;
  }

 private:
  enum class Phase { WaitingForFreePlay, Choosing, Playing };

  // What the child waits to see after letting go of a hand.
  struct Outcome {
    const TellingTimeTask* task = nullptr;
    int tasksDone = 0;
    int wrong = 0;
    uint64_t until = 0;
  };

  uint64_t Now() const { return session_.frame(); }

  void OnLevelCompleted(Level* level, int stars) {
    auto* played = dynamic_cast<TellingTimeLevel*>(level);
    if (!played || played->levelNumber != lesson_ || completed_) return;
    completed_ = true;
    finished_.level = played->levelNumber;
    finished_.stars = stars;
    finished_.wrongAnswers = played->totalWrongAnswers;
  }

  void AfterFrame() {
    if (!completed_) return;
    // The frame is over: the level's coins, its unlock and the sync point are behind it.
    completed_ = false;
    finished_.coinsAfter = PlayerStatus::GetInstance().Coins();
    report_.lessons.push_back(finished_);
    if (watcher_.lessonCompleted) watcher_.lessonCompleted(finished_);
    BeginChoice();
    actAt_ = Now() + kLookAtCelebration;
  }

  void Think() {
    switch (phase_) {
      case Phase::WaitingForFreePlay:
        // The start-up is done once the activity runs a level of its own.
        if (!TellingTimeActivity::currentLevel()) return;
        if (watcher_.started) watcher_.started(PlayerStatus::GetInstance().NumSessions());
        BeginChoice();
        actAt_ = Now() + 30;
        return;
      case Phase::Choosing:
        if (Now() >= actAt_) ChooseNextLesson();
        return;
      case Phase::Playing:
        if (Now() >= actAt_) TryToAnswer();
        return;
    }
  }

  // Each unlocked lesson in turn, from the first, then round again.
  void BeginChoice() {
    const int unlocked = std::clamp(
        PlayerStatus::GetInstance().GetUnlockedLevel(TellingTimeActivity::ACTITIY_TYPE_STRING), 1,
        TellingTimeActivity::TT_LEVELS_COUNT);
    wanted_ = lesson_ >= unlocked ? 1 : lesson_ + 1;
    left_ = engine::Ref<TellingTimeLevel>(TellingTimeActivity::currentLevel());
    phase_ = Phase::Choosing;
    awaited_.clear();
  }

  // One step on the way to the wanted lesson, through the controls the room shows: Next when a
  // celebration ends and Next leads there; press-to-start in free play when it starts that
  // lesson; otherwise the level-select button and the lesson's tile.
  void ChooseNextLesson() {
    TellingTimeLevel* running = TellingTimeActivity::currentLevel();
    if (running && running->levelNumber == wanted_ && (!left_ || running != left_.get())) {
      lesson_ = wanted_;
      phase_ = Phase::Playing;
      outcome_ = {};
      handKey_ = {};
      thinking_ = false;
      return;
    }
    // A celebration ends with its level buttons coming in (and the level-select button too):
    // Next when it leads to the wanted lesson, else the menu below.
    const TellingTimeActivity* activity = TellingTimeActivity::Instance();
    if (LevelCompleteUI* celebration = Celebrating();
        celebration && activity && activity->nextLevelNumber == wanted_)
      return TapWhenReady("next-button", ButtonsIn(*celebration)
                                             ? CelebrationButton(*celebration, "NextButton")
                                             : nullptr);
    if (dynamic_cast<FreeStyleLevel*>(running) && LevelPressToStartTT::Exists() &&
        !LevelPressToStartTT::Instance()->pressed &&
        PlayerStatus::GetInstance().GetPreviousPlayedLevel(
            TellingTimeActivity::ACTITIY_TYPE_STRING) == wanted_) {
      LevelPressToStartTT* start = LevelPressToStartTT::Instance();
      return TapWhenReady("press-to-start-button",
                          start->IsFullyIn() ? start->gameObject() : nullptr);
    }
    TellingTimeHud* hud = Hud();
    LevelMenuList* list = hud ? hud->levelMenuList.get() : nullptr;
    const TransitionElement* shown = list ? list->visibleTransition.get() : nullptr;
    if (shown && (shown->CurentTransitionState() == TransitionState::IN ||
                  shown->CurentTransitionState() == TransitionState::MOVING_IN)) {
      return TapWhenReady("level-tile-" + std::to_string(wanted_),
                          IsIn(shown) ? Tile(*list, wanted_) : nullptr);
    }
    TransitionElement* button = hud ? hud->levelSelectButton.get() : nullptr;
    TapWhenReady("level-select-button",
                 IsIn(button) && !ActivityStartScreen::IsShown() ? button->gameObject() : nullptr);
  }

  // Taps the control once it has been there to tap for a moment; `control` is none while it is
  // not (yet) in. A control awaited for too long ends the run.
  void TapWhenReady(const std::string& what, engine::GameObject* control) {
    if (awaited_ != what) {
      awaited_ = what;
      awaitedSince_ = Now();
      readyAt_.reset();
    }
    const std::optional<engine::Vector2> at = TapPoint(control);
    if (!at) {
      readyAt_.reset();
      if (Now() - awaitedSince_ >= session_.FramesFor(kControlPatience)) GiveUp(what);
      return;
    }
    if (!readyAt_) readyAt_ = Now() + kLookBeforeTap;
    if (Now() < *readyAt_ || Now() < nextTapAt_) return;
    const uint64_t down = session_.platform().nextFrame();
    session_.input().Press(down, *at);
    session_.input().Release(down + 1);
    nextTapAt_ = down + 1 + kTapSettle;
  }

  void GiveUp(const std::string& what) {
    report_.timedOut = true;
    report_.awaited = what;
    gaveUp_ = true;
    engine::Log::Warning("Autoplay: no " + what + " to tap within " +
                         std::to_string(static_cast<int>(kControlPatience)) + " s");
  }

  void TryToAnswer() {
    TellingTimeLevel* level = TellingTimeActivity::currentLevel();
    if (!level || level->levelNumber != lesson_) return;
    TellingTimeTask* task = level->CurrentTask();
    ClockControl* clock = level->clockControl.get();
    if (!task || !clock || level->IsBeteweenTasks() || level->restarting || clock->animating)
      return;
    // A child waits for the view to settle (the camera flies back as a tutorial ends): a drag
    // planned on a moving view would end elsewhere on the dial.
    if (const CMCamera* camera = CameraManager::GetCamera(CameraManager::DEFAULT_CAMERA);
        camera && camera->IsDoingTransition())
      return;
    if (outcome_.task) {
      const bool judged = task != outcome_.task ||
                          level->GetNumTasksComplete() != outcome_.tasksDone ||
                          level->totalWrongAnswers != outcome_.wrong;
      if (!judged && Now() < outcome_.until) return;
      outcome_ = {};
    }
    const TimePeriod type = clock_answers::HandToTurn(level);
    ClockHandControl* hand = clock->GetHand(type);
    if (!hand || !hand->IsDraggable()) return;

    // A child looks before turning: a short pause whenever a hand is newly there to turn.
    const std::pair<const TellingTimeTask*, TimePeriod> key{task, type};
    if (key != handKey_) {
      handKey_ = key;
      mistakeDue_ = Chance(random_, options_.mistakeRate);
      thinking_ = false;
    }
    if (!thinking_) {
      thinking_ = true;
      actAt_ = Now() + static_cast<uint64_t>(Between(random_, 8, 30));
      return;
    }
    thinking_ = false;
    const bool wrong = mistakeDue_;
    mistakeDue_ = false;
    const uint64_t release = Drag(hand, Sweep(level, *task, *clock, *hand, wrong));
    actAt_ = release + 1;
    outcome_ = {task, level->GetNumTasksComplete(), level->totalWrongAnswers,
                release + kOutcomeWait};
  }

  // How far to turn the hand (degrees, clockwise positive) to show the task's time, or a time
  // well away from it.
  double Sweep(TellingTimeLevel* level, const TellingTimeTask& task, const ClockControl& clock,
               ClockHandControl& hand, bool wrong) {
    int hours = task.Hours, minutes = task.Minutes;
    if (wrong && hand.HandType == TimePeriod::Minutes)
      minutes = (minutes + Between(random_, 15, 40)) % 60;
    else if (wrong)
      hours += (Chance(random_, 0.5) ? 1 : -1) * Between(random_, 2, 5);
    return clock_answers::SweepToShow(level, task, clock, hand, hours, minutes);
  }

  // Presses on the hand where it points, turns it by `sweep` degrees and lets go. Answers the
  // frame of the release.
  uint64_t Drag(ClockHandControl* hand, double sweep) {
    engine::Camera* camera = ComponentProvider::Camera();
    auto at = [&](double angle) {
      const engine::Vector3 world = clock_answers::GripPoint(*hand, angle);
      const engine::Vector3 s = camera ? camera->WorldToScreenPoint(world) : world;
      return engine::Vector2(s.x, s.y);
    };
    const double from = hand->Angle();
    const int steps = std::max(3, static_cast<int>(std::ceil(std::fabs(sweep) / kDegreesPerFrame)));
    engine::ScriptedInput& input = session_.input();
    const uint64_t first = session_.platform().nextFrame();
    input.Press(first, at(from));
    for (int i = 1; i <= steps; ++i) input.MoveTo(first + i, at(from + sweep * i / steps));
    const uint64_t release = first + static_cast<uint64_t>(steps) + 1;
    input.Release(release);
    return release;
  }

  GameSession& session_;
  AutoplayOptions options_;
  AutoplayWatcher watcher_;
  std::mt19937& random_;
  engine::HandlerId completedId_ = 0;
  AutoplayReport report_;

  Phase phase_ = Phase::WaitingForFreePlay;
  uint64_t actAt_ = 0;
  int lesson_ = 0;  // the lesson being played, or the last one
  // Choosing: the lesson wanted next, the level that ran when the choice began, the control
  // awaited and since when, when it may be tapped.
  int wanted_ = 0;
  engine::Ref<TellingTimeLevel> left_;
  std::string awaited_;
  uint64_t awaitedSince_ = 0;
  std::optional<uint64_t> readyAt_;
  uint64_t nextTapAt_ = 0;
  bool gaveUp_ = false;
  bool completed_ = false;
  LessonResult finished_;
  Outcome outcome_;
  std::pair<const TellingTimeTask*, TimePeriod> handKey_{nullptr, TimePeriod::Seconds};
  bool mistakeDue_ = false;
  bool thinking_ = false;
};

}  // namespace

AutoplayReport RunAutoplay(GameSession& session, const AutoplayOptions& options,
                           const AutoplayWatcher& watcher) {
  Autoplayer player(session, options, watcher);
  return player.Run();
}

AutoplayWatcher PrintingWatcher(std::FILE* out) {
  AutoplayWatcher watcher;
  watcher.started = [out](int session) {
    std::fprintf(out, "autoplay session %d\n", session);
    std::fflush(out);
  };
  watcher.lessonCompleted = [out](const LessonResult& lesson) {
    std::fprintf(out, "autoplay lesson-completed %d stars %d coins %d\n", lesson.level,
                 lesson.stars, lesson.coinsAfter);
    std::fflush(out);
  };
  return watcher;
}

void PrintAutoplaySummary(const AutoplayReport& report, std::FILE* out) {
  const std::string ending = !report.awaited.empty() ? " (no " + report.awaited + " came to tap)"
                             : report.timedOut       ? " (the time ran out first)"
                                                     : "";
  std::fprintf(out, "Autoplay: %zu of %d lessons completed in %.1f s of game time%s\n",
               report.lessons.size(), report.lessonsWanted, report.gameSeconds, ending.c_str());
  std::fprintf(out, "autoplay lessons-completed %zu\n", report.lessons.size());
  std::fprintf(out, "autoplay lessons-wanted %d\n", report.lessonsWanted);
  std::fprintf(out, "autoplay coins %d\n", report.coins);
  for (const LessonResult& lesson : report.lessons)
    std::fprintf(out, "autoplay stars %d %d\n", lesson.level, lesson.stars);
  std::fprintf(out, "autoplay wrong-answers %d\n", [&] {
    int total = 0;
    for (const LessonResult& lesson : report.lessons) total += lesson.wrongAnswers;
    return total;
  }());
  std::fprintf(out, "autoplay errors-logged %d\n", report.errorsLogged);
  std::fprintf(out, "autoplay game-seconds %.1f\n", report.gameSeconds);
  std::fprintf(out, "autoplay frames %llu\n", static_cast<unsigned long long>(report.frames));
  std::fprintf(out, "autoplay timed-out %s\n", report.timedOut ? "yes" : "no");
  if (!report.awaited.empty()) std::fprintf(out, "autoplay awaited %s\n", report.awaited.c_str());
  std::fflush(out);
}
