/*
 * Checks when an idle player hears the task again, what is played, and which events pause or
 * restart the wait. A room is built with one level and one task, a next-task event starts the
 * wait, and game time is then stepped frame by frame. Repeats are recognised by the lines they
 * leave in the log, so the tests depend on the log's wording and on the clip names set up here.
 */
#include "activities/telling_time_instructions_helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "activities/activity.h"
#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/free_style_level.h"
#include "activities/hours_level.h"
#include "activities/telling_time_task.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "telling_time_level_support.h"
#include "tests/support/headless_game.h"
#include "ui/repeat_instruction_button.h"

namespace {

// A telling-time activity holding one level with one current task, the guide's director, the
// HUD's repeat button and the helper, on quarter-second frames.
struct HelperRoom : test_support::HeadlessGame {
  TellingTimeLevel* level = nullptr;
  TellingTimeInstructionsHelper* helper = nullptr;

  // The 0.25 s step is also the tolerance of the timing checks: a repeat can only come on a frame,
  // so it is up to one step late.
  explicit HelperRoom(bool freePlay) : HeadlessGame({.step = 0.25f, .seed = 42}) {
    ActivityManager::Instance();
    engine::GameObject* audio = engine::CreateGameObject("AudioManager");
    // Inactive while the clips are assigned, so the manager has them when it is activated.
    // RunAndRecord looks for these clip names in the log.
    audio->SetActive(false);
    audio->AddComponent<AudioManager>()->globalAudioClips = {
        std::make_shared<engine::AudioClip>("Motivational", 1.f),
        std::make_shared<engine::AudioClip>("PressPlayToStart", 2.f)};
    audio->SetActive(true);
    QuorinAnimationManager::Instance();
    MakeRepeatButton();

    engine::GameObject* room = engine::CreateGameObject("TellingTime");
    room->AddComponent<ActivityTypeField>("TellingTime");
    Activity* activity = room->AddComponent<Activity>();
    engine::GameObject* go = engine::CreateGameObject("Level");
    go->SetActive(false);  // holds the task; plays no part here
    level = freePlay ? static_cast<TellingTimeLevel*>(go->AddComponent<FreeStyleLevel>())
                     : go->AddComponent<HoursLevel>();
    level->currentTask = std::make_unique<TellingTimeTask>(level, nullptr, 4, 0);
    activity->currentLevel = engine::Ref<Level>(level);
    helper = engine::CreateGameObject("TellingTimeInstructionsHelper")
                 ->AddComponent<TellingTimeInstructionsHelper>();
    // Drops the lines logged during set-up, so counts over the whole log begin with the first
    // task.
    log->Clear();
  }

  // Announces the level's one task. Repeated calls reuse that task, yet each draws a new interval
  // and lifts a pause.
  void NextTask() {
    EventManager::ActivityEvents().NextTask("TellingTime", level->currentTask.get());
  }

  // What happened at each repeat within `seconds`: "instruction", "phrase" or "press to
  // start", with the game time it happened at.
  struct Repeat {
    std::string what;
    float at;
  };
  // Compares the log counts before and after every frame and records at most one repeat per frame.
  // The order of the checks matters: a frame that logs both the press-to-start clip and the
  // instruction line is recorded as "press to start".
  std::vector<Repeat> RunAndRecord(float seconds) {
    std::vector<Repeat> repeats;
    const float end = engine::Time::time() + seconds;
    while (engine::Time::time() < end) {
      // The search text must keep the spelling used in the log; changed here alone, it would match
      // nothing.
      const int instructions = CountWith("Repeat instrucion");
      const int phrases = CountWith("audio clip [Motivational]");
      const int presses = CountWith("audio clip [PressPlayToStart]");
      platform.Step();
      if (CountWith("audio clip [PressPlayToStart]") > presses)
        repeats.push_back({"press to start", engine::Time::time()});
      else if (CountWith("Repeat instrucion") > instructions)
        repeats.push_back({"instruction", engine::Time::time()});
      else if (CountWith("audio clip [Motivational]") > phrases)
        repeats.push_back({"phrase", engine::Time::time()});
    }
    return repeats;
  }
  // Counts matching records, not occurrences: a record holding the text twice counts once.
  int CountWith(std::string_view part) {
    int n = 0;
    for (const engine::LogRecord& r : log->Records())
      if (r.text.find(part) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace

TEST(TellingTimeInstructionsHelper, AnIdleChildHearsTheInstructionThenAPhraseThenTheInstruction) {
  HelperRoom room(false);
  room.NextTask();
  const float start = engine::Time::time();
  const float interval = room.helper->repeatInterval;
  EXPECT_GE(interval, 8.f);
  EXPECT_LE(interval, 15.f);
  // The extra second absorbs frame rounding. With an interval of 8.1 s the repeats come at 8.25,
  // 16.5 and 24.75 s, inside the 25.3 s window, and a fourth would need 33 s.
  const auto repeats = room.RunAndRecord(3 * interval + 1.f);
  ASSERT_EQ(repeats.size(), 3u);
  EXPECT_EQ(repeats[0].what, "instruction");
  EXPECT_EQ(repeats[1].what, "phrase");
  EXPECT_EQ(repeats[2].what, "instruction");
  // Each repeat restarts the interval on the frame it came.
  float previous = start;
  for (const auto& repeat : repeats) {
    EXPECT_GE(repeat.at - previous, interval);
    EXPECT_LT(repeat.at - previous, interval + 0.25f);
    previous = repeat.at;
  }
  // The instruction is the guide's replay of the remembered task (the first line is the task's
  // own announcement).
  EXPECT_EQ(room.log->Count("QueueTaskInstruction called. Instruction Clips [2] and idx [0]. "
                            "Found Level? [True]"),
            3);
  EXPECT_TRUE(
      room.log->ContainsSubstring("Repeating Instruction after" + engine::FormatFloat(interval)));
}

TEST(TellingTimeInstructionsHelper, EachTaskDrawsItsOwnIntervalFromTheSeededSource) {
  HelperRoom room(false);
  std::vector<float> intervals;
  for (int i = 0; i < 20; ++i) {
    room.NextTask();
    intervals.push_back(room.helper->repeatInterval);
    EXPECT_GE(intervals.back(), 8.f);
    EXPECT_LE(intervals.back(), 15.f);
  }
  // Compares just the first and last of the twenty draws. The fixed seed keeps the result the same
  // on every run.
  EXPECT_NE(intervals.front(), intervals.back());
}

TEST(TellingTimeInstructionsHelper, FreePlayWaitsTwiceAsLongAndAlwaysReplays) {
  HelperRoom room(true);
  room.NextTask();
  const float start = engine::Time::time();
  const float interval = room.helper->repeatInterval;
  // Four intervals hold two doubled waits: with 10 s the replays come at 20 and 40 s of a 41 s
  // window.
  const auto repeats = room.RunAndRecord(4 * interval + 1.f);
  ASSERT_EQ(repeats.size(), 2u);
  float previous = start;
  for (const auto& repeat : repeats) {
    EXPECT_EQ(repeat.what, "press to start");
    // The doubling is applied to the wait, while repeatInterval itself keeps the single value.
    EXPECT_GE(repeat.at - previous, 2 * interval);
    EXPECT_LT(repeat.at - previous, 2 * interval + 0.25f);
    previous = repeat.at;
  }
}

TEST(TellingTimeInstructionsHelper, ItsEventsPauseIt) {
  struct Case {
    const char* what;
    bool freePlay;
    std::function<void(HelperRoom&)> raise;
    // Also the expected silence: a paused helper must record no repeat, a running one at least
    // one.
    bool pauses;
  };
  const std::vector<Case> cases = {
      {"task completed", false,
       [](HelperRoom& r) {
         EventManager::ActivityEvents().TaskCompleted("TellingTime", r.level->currentTask.get(),
                                                      10);
       },
       true},
      {"scene change", false, [](HelperRoom&) { EventManager::SceneEvents().ChangeScene("Study"); },
       true},
      {"level selected", false,
       [](HelperRoom&) { EventManager::ActivityEvents().LevelSelected(LevelItem{}); }, true},
      {"tutorial request", false,
       [](HelperRoom& r) {
         EventManager::ActivityEvents().RequestTutorial("TellingTime", r.level);
       },
       true},
      {"tutorial request in free play", true,
       [](HelperRoom& r) {
         EventManager::ActivityEvents().RequestTutorial("TellingTime", r.level);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelperRoom room(c.freePlay);
    // The wait has to be running first, so that a pause can be put down to the event raised next.
    room.NextTask();
    c.raise(room);
    EXPECT_EQ(room.helper->paused, c.pauses);
    // 31 s outlasts the longest possible wait, free play's 2 x 15 s plus one frame, so an empty
    // record means paused and not merely early.
    EXPECT_EQ(room.RunAndRecord(31.f).empty(), c.pauses);
  }
}

TEST(TellingTimeInstructionsHelper, APauseLastsUntilTheNextTask) {
  HelperRoom room(false);
  room.NextTask();
  EventManager::ActivityEvents().TaskCompleted("TellingTime", room.level->currentTask.get(), 10);
  EXPECT_TRUE(room.RunAndRecord(31.f).empty());
  // The same task announced again is enough to resume; no new task object is needed.
  room.NextTask();
  EXPECT_FALSE(room.helper->paused);
  EXPECT_FALSE(room.RunAndRecord(31.f).empty());
}

TEST(TellingTimeInstructionsHelper, ATouchOrMoveOfAHandRestartsTheInterval) {
  for (bool move : {false, true}) {
    SCOPED_TRACE(move ? "moved" : "touched");
    HelperRoom room(false);
    room.NextTask();
    const float interval = room.helper->repeatInterval;
    // 7 s is below the shortest interval of 8 s, so no repeat can come before the touch.
    room.platform.RunSeconds(7.f);
    const float touched = engine::Time::time();
    if (move)
      EventManager::ClockEvents().HandMoved(nullptr);
    else
      EventManager::ClockEvents().HandTouch(nullptr);
    // With a 10 s interval the touch at 7 s moves the repeat from 10 s to 17 s after the task
    // began. Without the restart it would come 3 s after the touch and fail the lower bound.
    const auto repeats = room.RunAndRecord(interval + 1.f);
    ASSERT_EQ(repeats.size(), 1u);
    EXPECT_GE(repeats[0].at - touched, interval);
    EXPECT_LT(repeats[0].at - touched, interval + 0.25f);
  }
}

TEST(TellingTimeInstructionsHelper, ARepeatAfterTheTaskIsGoneReplaysNothing) {
  HelperRoom room(false);
  room.NextTask();
  room.level->currentTask.reset();  // the level has moved on: the remembered task is freed
  room.platform.RunSeconds(2.f);    // past the button's cool-down
  // Removes the announcement made by NextTask, which would otherwise match the search for a queued
  // instruction below.
  room.log->Clear();
  EXPECT_EQ(room.helper->CurrentLevel(), nullptr);
  // The press itself is still logged, but with the remembered task freed no instruction is queued.
  RepeatInstructionButton::Instance()->RepeatInstruction();
  EXPECT_TRUE(room.log->Contains("Repeat instrucion"));
  EXPECT_FALSE(room.log->ContainsSubstring("QueueTaskInstruction called."));
}
