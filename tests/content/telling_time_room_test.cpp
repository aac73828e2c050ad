// The real telling-time room after the real start-up: the first lesson is chosen, its start
// screen and tutorial run, and its tasks are answered by dragging the hour hand of the room's
// clock with scripted touches through the theatre's main camera; the coins are paid, and the
// guide writes, speaks, praises and repeats as he should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/hours_level.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "activities/telling_time_text.h"
#include "content/content.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "core/player_status.h"
#include "core/scenes.h"
#include "core/tutorial_item.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/world.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"
#include "ui/main_hud.h"
#include "ui/transition_element.h"

namespace {

// The screen point over the room's clock at a dial angle (0 at twelve, clockwise) and distance.
engine::Vector2 OnDial(float angle, float radius) {
  const engine::Camera* camera = engine::Camera::main();
  const float a = angle * engine::Mathf::Deg2Rad;
  const engine::Vector3 s =
      camera->WorldToScreenPoint({std::sin(a) * radius, std::cos(a) * radius, 0.f});
  return {s.x, s.y};
}

engine::Vector2 OnScreen(engine::Vector3 world) {
  const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The clips the guide's lips have moved to, in order.
std::vector<std::string> LipSynced(engine::CaptureSink& log) {
  const std::string head = "CharAnimManager: Playing spoken audio [";
  std::vector<std::string> clips;
  for (const std::string& t : log.Texts())
    if (t.rfind(head, 0) == 0) clips.push_back(t.substr(head.size(), t.size() - head.size() - 1));
  return clips;
}

std::vector<std::string> Names(const std::vector<engine::AudioClipPtr>& clips) {
  std::vector<std::string> names;
  for (const auto& c : clips) names.push_back(c ? c->name() : "NULL");
  return names;
}

// Whether `part` is spoken whole, in order and without gaps, somewhere from index `from` on.
bool SpokenWhole(const std::vector<std::string>& heard, const std::vector<std::string>& part,
                 size_t from) {
  if (part.empty() || heard.size() < from) return false;
  const auto start = heard.begin() + static_cast<std::ptrdiff_t>(from);
  return std::search(start, heard.end(), part.begin(), part.end()) != heard.end();
}

// Grabs the hour hand where it points, turns it to `hour` and lets go.
void TurnHourHandTo(engine::HeadlessPlatform& platform, ClockHandControl* hand, int hour) {
  const float from = hand->Angle();
  const float sweep = engine::Mathf::DeltaAngle(from, hour * 30.f);
  const uint64_t f = platform.nextFrame();
  constexpr int kFrames = 10;
  platform.input().Press(f, OnDial(from, 1.5f));
  for (int i = 1; i <= kFrames; ++i)
    platform.input().MoveTo(f + i, OnDial(from + sweep * i / kFrames, 1.5f));
  platform.input().Release(f + kFrames + 1);
}

}  // namespace

TEST(TellingTimeRoom, TheFirstLessonIsPlayedByDraggingTheRoomsHourHand) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  test_support::StartTheGame();
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  const int coinsBefore = PlayerStatus::GetInstance().Coins();

  LevelItem first;
  first.levelNumber = 1;
  EventManager::ActivityEvents().LevelSelected(first);
  auto* level = dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel());
  ASSERT_NE(level, nullptr);
  engine::Ref<HoursLevel> levelRef(level);
  EXPECT_EQ(PlayerStatus::GetInstance().GetPreviousPlayedLevel("TellingTime"), 1);

  // Set-up, start screen, the lesson's tutorial; its end starts the first task.
  ASSERT_TRUE(platform.RunUntil([&] { return levelRef && levelRef->CurrentTask(); }, 30 * 14));
  EXPECT_TRUE(
      log->Contains("<color=green>LogEvent: StartTutorial TellingTime for level: 1</color>"));
  EXPECT_TRUE(log->ContainsSubstring("AudioManager: PlaySfx, audio clip [TT_Tutorial_01]"));
  const int target = level->CurrentTask()->Hours;
  EXPECT_EQ(target, 3);  // the first task is the one the tutorial shows
  EXPECT_EQ(level->CurrentTask()->Minutes, 0);

  ClockControl* clock = level->clockControl.get();
  ASSERT_NE(clock, nullptr);
  ClockHandControl* hour = clock->GetHand(TimePeriod::Hours);
  ASSERT_NE(hour, nullptr);
  ASSERT_TRUE(hour->IsDraggable());

  // Grab the hour hand where it points and turn it to three, then let go.
  int completed = 0;
  EventManager::ActivityEvents().TaskCompletedEvent.Add(
      [&](const std::string&, Task*, int) { ++completed; });
  const float from = hour->Angle();
  const float sweep = engine::Mathf::DeltaAngle(from, target * 30.f);
  const uint64_t f = platform.nextFrame();
  constexpr int kFrames = 10;
  platform.input().Press(f, OnDial(from, 1.5f));
  for (int i = 1; i <= kFrames; ++i)
    platform.input().MoveTo(f + i, OnDial(from + sweep * i / kFrames, 1.5f));
  platform.input().Release(f + kFrames + 1);

  ASSERT_TRUE(platform.RunUntil([&] { return completed == 1; }, 60));
  EXPECT_EQ(hour->NearestClockNumber(), target);
  // The streak has just begun: the task's coins, unmultiplied.
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), coinsBefore + level->coinsPerTask);
  for (const engine::LogRecord& r : log->Records())
    if (r.text != test_support::LANDING_CAMERA_ERROR)
      if (r.text != test_support::LANDING_CAMERA_ERROR) {
        EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
      }
}

// --- One level at a time: selections, tutorial ends, answers and celebration ends that meet.

namespace {

// The real room after the real start-up, free play running. It notes when each level's
// tutorial is due to end, every announced task and every paid task.
class RoomAfterStartUp {
 public:
  RoomAfterStartUp() {
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
    engine::Random::Seed(42);
    test_support::StartTheGame();
    ActivityEvents& hub = EventManager::ActivityEvents();
    hub.StartTutorialEvent.Add([this](TutorialItem* item, Level* level) {
      const double length = item && item->TutorialTimeline ? item->TutorialTimeline->duration() : 0;
      tutorialLevel = level;
      tutorialEnd = engine::Time::timeAsDouble() + static_cast<float>(length);
    });
    hub.NextTaskEvent.Add([this](const std::string&, Task*) { ++tasksAnnounced; });
    hub.TaskCompletedEvent.Add([this](const std::string&, Task*, int) { ++tasksCompleted; });
    started = platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES);
  }

  TellingTimeLevel* Select(int number) {
    LevelItem item;
    item.levelNumber = number;
    EventManager::ActivityEvents().LevelSelected(item);
    return TellingTimeActivity::currentLevel();
  }
  // Runs until the level's tutorial has begun (set-up, start screen, Play).
  bool RunUntilTutorialOf(const Level* level) {
    return platform.RunUntil([&] { return tutorialLevel == level; }, 30 * 3);
  }
  // Runs until the level's tutorial has begun and a little past its end.
  bool RunThroughTutorialOf(const Level* level) {
    if (!RunUntilTutorialOf(level)) return false;
    const double end = tutorialEnd;
    if (!platform.RunUntil([end] { return engine::Time::timeAsDouble() >= end; }, 30 * 20))
      return false;
    platform.RunFrames(10);
    return true;
  }
  // Runs until the level's first task is current (its own tutorial has ended).
  bool RunUntilFirstTask(const engine::Ref<TellingTimeLevel>& level) {
    return platform.RunUntil([&] { return level && level->CurrentTask(); }, 30 * 20);
  }
  // Runs whole frames while the next one would still start before `when`.
  void RunUntilTheFrameBefore(double when) {
    while (engine::Time::timeAsDouble() + platform.step() < when) platform.RunFrames(1);
  }
  // The levels that play: not on their way out, not a mastery level's style children.
  std::vector<TellingTimeLevel*> LiveLevels() {
    std::vector<TellingTimeLevel*> out;
    for (TellingTimeLevel* level : engine::World::Get().FindObjectsOfType<TellingTimeLevel>())
      if (!level->IsDestroying() && level->gameObject()->activeInHierarchy()) out.push_back(level);
    return out;
  }
  // Every error but the one the landing announces.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const engine::LogRecord& r : log->Records())
      if (r.level == engine::LogLevel::Error && r.text != test_support::LANDING_CAMERA_ERROR)
        out.push_back(r.text);
    return out;
  }
  // Sets the room's clock to the current task and rests the minute hand there.
  void AnswerRight(TellingTimeLevel* level) {
    const TellingTimeTask* task = level->CurrentTask();
    ClockControl* clock = level->clockControl.get();
    clock->SetTime24(task->Hours, task->Minutes);
    level->OnPositionSelected(clock->GetHand(TimePeriod::Minutes));
  }

  engine::World world;
  engine::HeadlessPlatform platform{world};
  engine::ScopedLogCapture log;
  bool started = false;
  const Level* tutorialLevel = nullptr;  // compared only
  double tutorialEnd = 0;
  int tasksAnnounced = 0;
  int tasksCompleted = 0;
};

}  // namespace

TEST(TellingTimeRoom, ASelectionShortlyBeforeATutorialEndsPlaysOnlyTheChosenLevel) {
  struct Case {
    const char* what;
    double lead;  // seconds before the running tutorial's end; 0: the frame before it
    int chosen;
  };
  const Case cases[] = {
      {"free play 0.7 s before", 0.7, 0},
      {"free play one frame before", 0, 0},
      {"a lesson 0.7 s before", 0.7, 3},
      {"a lesson one frame before", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomAfterStartUp room;
    ASSERT_TRUE(room.started);
    engine::Ref<TellingTimeLevel> seven(room.Select(7));
    ASSERT_TRUE(room.RunUntilTutorialOf(seven.get()));
    if (c.lead > 0)
      room.RunUntilTheFrameBefore(room.tutorialEnd - c.lead);
    else
      room.RunUntilTheFrameBefore(room.tutorialEnd);
    ASSERT_TRUE(seven);
    ASSERT_EQ(seven->CurrentTask(), nullptr);  // its tutorial is still playing

    engine::Ref<TellingTimeLevel> chosen(room.Select(c.chosen));
    ASSERT_TRUE(chosen);
    room.tasksAnnounced = 0;
    ASSERT_TRUE(room.RunThroughTutorialOf(chosen.get()));
    ASSERT_TRUE(chosen);
    ASSERT_NE(chosen->CurrentTask(), nullptr);

    EXPECT_EQ(room.LiveLevels(), std::vector<TellingTimeLevel*>{chosen.get()});
    EXPECT_EQ(TellingTimeActivity::currentLevel(), chosen.get());
    EXPECT_EQ(room.Errors(), std::vector<std::string>{});
    // Its first task, announced once, after its own tutorial.
    EXPECT_EQ(room.tasksAnnounced, 1);
    EXPECT_EQ(chosen->NumTasksRemaining(), chosen->TotalLevelTasks() - 1);
    if (c.chosen == 3) {
      EXPECT_EQ(chosen->CurrentTask()->Hours, 9);  // the task its tutorial shows
      EXPECT_EQ(chosen->CurrentTask()->Minutes, 15);
    }
  }
}

TEST(TellingTimeRoom, ARightAnswerJustBeforeASelectionIsNotPaidByTheAbandonedLevel) {
  RoomAfterStartUp room;
  ASSERT_TRUE(room.started);
  engine::Ref<TellingTimeLevel> lesson(room.Select(13));
  ASSERT_TRUE(room.RunUntilFirstTask(lesson));
  const int coins = PlayerStatus::GetInstance().Coins();

  room.AnswerRight(lesson.get());  // judged right: paid once the hands have snapped
  const double paidAt =
      engine::Time::timeAsDouble() + static_cast<double>(TellingTimeLevel::RIGHT_ANSWER_SNAP_TIME);
  room.RunUntilTheFrameBefore(paidAt);
  ASSERT_EQ(room.tasksCompleted, 0);

  engine::Ref<TellingTimeLevel> chosen(room.Select(0));
  room.platform.RunSeconds(3.f);

  EXPECT_FALSE(lesson);
  EXPECT_EQ(room.tasksCompleted, 0);
  EXPECT_EQ(PlayerStatus::GetInstance().Coins(), coins);
  EXPECT_EQ(room.LiveLevels(), std::vector<TellingTimeLevel*>{chosen.get()});
  EXPECT_EQ(room.Errors(), std::vector<std::string>{});
}

TEST(TellingTimeRoom, ACelebrationEndingAfterAnotherLevelWasChosenStartsNothing) {
  RoomAfterStartUp room;
  ASSERT_TRUE(room.started);
  TellingTimeLevel* completed = room.Select(4);
  room.platform.RunFrames(5);
  completed->LevelCompleted();
  room.platform.RunSeconds(1.f);  // the celebration plays

  engine::Ref<TellingTimeLevel> chosen(room.Select(8));
  room.platform.RunSeconds(0.5f);
  // The celebration keeps a handle to the completed level, which reads none by now.
  EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", nullptr, 50, 3);
  ASSERT_TRUE(room.RunUntilFirstTask(chosen));

  EXPECT_EQ(room.LiveLevels(), std::vector<TellingTimeLevel*>{chosen.get()});
  EXPECT_EQ(TellingTimeActivity::currentLevel(), chosen.get());
  // Every hand movement is judged by that level alone.
  const int coins = PlayerStatus::GetInstance().Coins();
  room.AnswerRight(chosen.get());
  room.platform.RunSeconds(1.f);
  EXPECT_EQ(room.tasksCompleted, 1);
  EXPECT_GT(PlayerStatus::GetInstance().Coins(), coins);
  EXPECT_EQ(room.Errors(), std::vector<std::string>{});
}

TEST(TellingTimeRoom, TheGuideWritesSpeaksPraisesAndRepeatsEachTarget) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  test_support::StartTheGame();
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  LevelItem first;
  first.levelNumber = 1;
  EventManager::ActivityEvents().LevelSelected(first);
  auto* level = dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel());
  ASSERT_NE(level, nullptr);
  engine::Ref<HoursLevel> levelRef(level);
  ASSERT_TRUE(platform.RunUntil([&] { return levelRef && levelRef->CurrentTask(); }, 30 * 14));
  // The log is cleared on the way: nothing before a clearing went wrong.
  const auto noErrors = [&] {
    for (const engine::LogRecord& r : log->Records())
      if (r.text != test_support::LANDING_CAMERA_ERROR)
        if (r.text != test_support::LANDING_CAMERA_ERROR) {
          EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
        }
  };

  // The first target: written at once; spoken by the tutorial, with the guide's lips on it.
  TellingTimeText* prompt = TellingTimeText::Instance();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->mainText->text, "<color=#FFB033>3</color>:<color=#57C6ED>00</color>");
  EXPECT_EQ(prompt->prefixText->text(), "GO TO");
  EXPECT_TRUE(prompt->backingPanel->gameObject()->activeSelf());
  // The start screen reads the lesson's title first.
  const std::vector<std::string> spoken = LipSynced(*log);
  ASSERT_GE(spoken.size(), 2u);
  EXPECT_EQ(spoken[0], "Level_01_Title");
  EXPECT_EQ(spoken[1], "TT_Tutorial_01");
  const std::vector<std::string> instruction = Names(level->CurrentTask()->GetInstructionAudio());
  ASSERT_FALSE(instruction.empty());

  // Left alone, the child hears the instruction again after 8 to 15 s.
  const float idleFrom = engine::Time::time();
  size_t heard = LipSynced(*log).size();
  ASSERT_TRUE(platform.RunUntil(
      [&] { return log->ContainsSubstring("Repeating Instruction after"); }, 30 * 16));
  const float idle = engine::Time::time() - idleFrom;
  EXPECT_GE(idle, 8.f);
  EXPECT_LE(idle, 15.1f);
  platform.RunSeconds(4.f);
  EXPECT_TRUE(SpokenWhole(LipSynced(*log), instruction, heard));

  // A tap on the guide repeats it too.
  engine::GameObject* tapTarget = world.Find("QuorinTapTarget");
  ASSERT_NE(tapTarget, nullptr);
  const engine::Vector2 onGuide = OnScreen(tapTarget->transform()->position());
  ASSERT_GT(onGuide.x, 0.f);
  ASSERT_GT(onGuide.y, 0.f);
  noErrors();
  log->Clear();
  platform.input().Press(platform.nextFrame(), onGuide);
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunSeconds(4.f);
  EXPECT_EQ(log->Count("Repeat instrucion"), 1);
  EXPECT_TRUE(SpokenWhole(LipSynced(*log), instruction, 0));

  // A right answer is praised aloud.
  int completed = 0;
  EventManager::ActivityEvents().TaskCompletedEvent.Add(
      [&](const std::string&, Task*, int) { ++completed; });
  ClockHandControl* hour = level->clockControl->GetHand(TimePeriod::Hours);
  ASSERT_NE(hour, nullptr);
  noErrors();
  log->Clear();
  TurnHourHandTo(platform, hour, 3);
  ASSERT_TRUE(platform.RunUntil([&] { return completed == 1; }, 60));
  platform.RunFrames(1);
  ASSERT_FALSE(LipSynced(*log).empty());
  EXPECT_EQ(LipSynced(*log).front().rfind("Praise_", 0), 0u) << LipSynced(*log).front();

  // The next target is written and spoken from its first word.
  int announced = 0;
  EventManager::ActivityEvents().NextTaskEvent.Add([&](const std::string&, Task*) { ++announced; });
  noErrors();
  log->Clear();
  ASSERT_TRUE(platform.RunUntil([&] { return announced == 1; }, 30 * 8));
  ASSERT_TRUE(levelRef);
  const TellingTimeTask* next = level->CurrentTask();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->Hours, 3);
  EXPECT_EQ(prompt->mainText->text,
            "<color=#FFB033>" + std::to_string(next->Hours) + "</color>:<color=#57C6ED>00</color>");
  const std::vector<std::string> nextInstruction = Names(next->GetInstructionAudio());
  platform.RunSeconds(4.f);
  EXPECT_TRUE(SpokenWhole(LipSynced(*log), nextInstruction, 0));
  noErrors();
}

TEST(TellingTimeRoom, TheHudsRepeatButtonComesInOnceALessonAwaitsAnAnswer) {
  test_support::HeadlessGame game({.seed = 42});
  auto& [world, platform, log] = game;
  test_support::StartTheGame();
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  MainHud* hud = MainHud::GetInstance();
  ASSERT_NE(hud, nullptr);
  TransitionElement* repeat = hud->instructionsButton.get();
  ASSERT_NE(repeat, nullptr);
  using State = TransitionElement::ETransitionState;

  LevelItem first;
  first.levelNumber = 1;
  EventManager::ActivityEvents().LevelSelected(first);
  engine::Ref<HoursLevel> level(dynamic_cast<HoursLevel*>(TellingTimeActivity::currentLevel()));
  // Through the start screen and the tutorial it stays out.
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        EXPECT_FALSE(repeat->IsShowing() && !(level && level->HasDoneTutorial()));
        return level && level->CurrentTask();
      },
      30 * 14));
  // Once the guide has said what to do and rests, the child may ask him again.
  ASSERT_TRUE(
      platform.RunUntil([&] { return repeat->CurentTransitionState() == State::IN; }, 30 * 10));
  EXPECT_TRUE(QuorinAnimationManager::Instance()->IsIdle());
  EXPECT_TRUE(level->HasDoneTutorial());
  EXPECT_FALSE(level->IsBeteweenTasks());
}
