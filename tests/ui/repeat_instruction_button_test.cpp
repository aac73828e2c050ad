/*
 * Checks when a press on the repeat button counts and what an accepted press sets off. The fixture
 * installs hooks that answer from FakeLevels, so a test can change the level or free play without
 * real activities. NextTask announces the activity and task first, time runs past the cool-down,
 * and RepeatInstruction stands for the press. Its effect is read from the log, the reset counter
 * and the list of sent analytics events.
 */
#include "ui/repeat_instruction_button.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events/event_manager.h"
#include "core/task.h"
#include "diagnostics/single_analytics_event.h"
#include "engine/engine.h"
#include "tests/presentation/audio_test_support.h"
#include "ui/scale_in.h"

namespace {

class DescribedTask : public Task {
 public:
  std::string GetTaskDescription() const override { return "3:20"; }
};

// The level that owns the task, as the activities would answer through the hooks.
struct FakeLevels {
  // Static, so the hook lambdas reach these values without a capture; the fixture's constructor
  // sets every one anew for each test.
  static inline engine::Ref<engine::GameObject> level;
  static inline const Task* task = nullptr;
  static inline bool freePlay = false;
  static inline int resets = 0;
};

class RepeatInstructionButtonTest : public ::testing::Test {
 protected:
  RepeatInstructionButtonTest() {
    game.MakeService([](AudioManager& audio) {
      audio.globalAudioEvents.push_back(
          audio_test::Event("PressPlayToStart", {audio_test::Clip("PressPlayToStart", 2.f)}));
    });
    FakeLevels::level = engine::Ref<engine::GameObject>(engine::CreateGameObject("Lesson3"));
    FakeLevels::task = &task;
    FakeLevels::freePlay = false;
    FakeLevels::resets = 0;
    RepeatInstructionButton::RepeatHooks hooks;
    hooks.resetCounter = [] { ++FakeLevels::resets; };
    // A level is given only when both the activity name and the task pointer match what the test
    // announced, so a wrong pair yields null.
    hooks.levelOfTask = [](const std::string& activity, const Task* t) -> engine::Object* {
      return activity == "TellingTime" && t == FakeLevels::task ? FakeLevels::level.get() : nullptr;
    };
    hooks.isFreePlay = [](engine::Object*) { return FakeLevels::freePlay; };
    hooks.levelNumber = [](engine::Object*) { return 3; };
    RepeatInstructionButton::SetRepeatHooks(hooks);

    engine::GameObject* go = engine::CreateGameObject("InstructionsButton");
    // Activation waits until ScaleIn and the button are both attached, and Instance is asked for
    // the button only after that.
    go->SetActive(false);
    element = go->AddComponent<ScaleIn>();
    go->AddComponent<RepeatInstructionButton>();
    go->SetActive(true);
    button = RepeatInstructionButton::Instance();
  }
  // The hooks are set through a static call and point at this fixture's task, so empty ones
  // replace them when the test ends.
  ~RepeatInstructionButtonTest() override { RepeatInstructionButton::SetRepeatHooks({}); }
  int Reported() { return static_cast<int>(SingleAnalyticsEvent::SentRepeatInstructions().size()); }

  audio_test::AudioWorld game;
  DescribedTask task;
  ScaleIn* element = nullptr;
  RepeatInstructionButton* button = nullptr;
};

TEST_F(RepeatInstructionButtonTest, RepeatsAreHonouredOnlyAfterTheCoolDownInRealTime) {
  EventManager::ActivityEvents().NextTask("TellingTime", &task);
  // Game time runs at a tenth of real time: the cool-down follows real time.
  engine::Time::SetTimeScale(0.1f);
  // Presses come at 2.0, 3.0 and 3.6 s of real time. The second is 1.0 s after an accepted one and
  // is dropped; the third is 1.6 s after it and counts. A dropped press does not restart the wait,
  // or the third, only 0.6 s later, would be dropped too. In game time the whole gap is just 0.16
  // s.
  game.platform.RunSeconds(2.f);
  button->RepeatInstruction();
  game.platform.RunSeconds(1.f);
  button->RepeatInstruction();
  game.platform.RunSeconds(0.6f);
  button->RepeatInstruction();
  EXPECT_EQ(game.log->Count("Repeat instrucion"), 2);
  EXPECT_EQ(FakeLevels::resets, 2);
  // An assertion rather than an expectation, since back() on an empty list is undefined.
  ASSERT_EQ(Reported(), 2);
  const auto& sent = SingleAnalyticsEvent::SentRepeatInstructions().back();
  EXPECT_EQ(sent.activityName, "TellingTime");
  EXPECT_EQ(sent.level, 3);
  EXPECT_EQ(sent.task, "3:20");
  EXPECT_TRUE(game.log->Contains("level is FreeStyleLevel: False"));
  engine::Time::SetTimeScale(1.f);
}

TEST_F(RepeatInstructionButtonTest, AHiddenOrMovingButtonAndAGoneLevelRepeatNothing) {
  EventManager::ActivityEvents().NextTask("TellingTime", &task);
  game.platform.RunSeconds(2.f);
  // Both presses come after the cool-down, so position alone stops them: first the element is out,
  // then MoveIn has begun but no frame has carried it in.
  element->SetToOutPosition();
  button->RepeatInstruction();
  element->MoveIn();
  button->RepeatInstruction();
  EXPECT_EQ(game.log->Count("Repeat instrucion"), 0);

  element->SetToInPosition();
  engine::Destroy(FakeLevels::level.get());
  game.platform.RunFrames(1);
  button->RepeatInstruction();
  // Without its level the press is still logged and still resets the counter; only the report is
  // left out.
  EXPECT_EQ(game.log->Count("Repeat instrucion"), 1);
  EXPECT_EQ(FakeLevels::resets, 1);
  EXPECT_EQ(Reported(), 0);
}

TEST_F(RepeatInstructionButtonTest, FreePlayInvitesToPressPlayAndIsStillReported) {
  FakeLevels::freePlay = true;
  EventManager::ActivityEvents().NextTask("TellingTime", &task);
  game.platform.RunSeconds(2.f);
  button->RepeatInstruction();
  EXPECT_TRUE(game.log->Contains("level is FreeStyleLevel: True"));
  // Comparing the whole list also shows that no other clip was played.
  EXPECT_EQ(game.Played(), std::vector<std::string>{"PressPlayToStart"});
  EXPECT_EQ(Reported(), 1);
}

}  // namespace
