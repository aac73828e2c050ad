/*
 * Checks that raising an activity event writes one exact log line, with or without listeners, and
 * that handlers get the arguments as they were passed. The fixture holds one activity, level,
 * task, tutorial item and question sequence, whose names and numbers reappear in the expected
 * lines. The first test goes through a table of raises; the second adds handlers and records what
 * reaches them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/activity.h"
#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/qa_sequence.h"
#include "core/task.h"
#include "core/tutorial_item.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

using Texts = std::vector<std::string>;

// The tests compare whole log texts, so the colour markup belongs to the expected line.
std::string EventLine(const std::string& text) {
  return "<color=green>LogEvent: " + text + "</color>";
}

// The log prints this class name, as in "NextTask TellingTime question TellingTimeTask", so
// renaming the class breaks the expected texts.
class TellingTimeTask : public Task {};

// The hub only reads these; inactive objects keep their own behaviour out of the way.
template <class T>
T* Dormant(const std::string& name) {
  // The object is switched off before the component is added, so the component never sits on an
  // active object.
  auto* go = engine::CreateGameObject(name);
  go->SetActive(false);
  return go->AddComponent<T>();
}

class ActivityEventsTest : public test_support::HeadlessGameTest {
 protected:
  // These values are spelled out again in the expected texts: level number 3, the tutorial name
  // TellingTime and the sequence QA_07. Change both places together.
  void SetUp() override {
    activity = Dormant<Activity>("TellingTimeActivity(Clone)");
    level = Dormant<Level>("Level3");
    level->levelNumber = 3;
    tutorial.ActvitiyName = "TellingTime";
    sequence.questionID = "QA_07";
  }
  // The activity and level are components on engine objects and are not deleted here; the task,
  // tutorial and sequence are members and live as long as the fixture.
  Activity* activity = nullptr;
  Level* level = nullptr;
  TellingTimeTask task;
  TutorialItem tutorial;
  QASequence sequence;
};

}  // namespace

// No handler is added in this test, so a line that appears cannot depend on one.
TEST_F(ActivityEventsTest, EveryRaiseWritesItsLineEvenWithoutListeners) {
  ActivityEvents& ev = EventManager::ActivityEvents();
  struct Row {
    // The raise is stored and run later in the loop. Its lambda captures by reference, so ev and
    // the fixture must outlive the table, as they do here.
    std::function<void()> raise;
    std::string text;
  };
  // Texts must match to the character. FinishCurrent ends in a space and RefreshProgress has two
  // spaces after "activity". A null level prints NULL, while a null task prints nothing and leaves
  // two spaces before "with". Stars are not printed: LevelCompleted with 80 coins and 3 stars
  // shows just the 80.
  const std::vector<Row> rows = {
      {[&] { ev.ActivityRegistered(activity); }, "ActivityRegistered TellingTimeActivity(Clone)"},
      {[&] { ev.ActivityDeregistered(activity); },
       "ActivityDeregistered TellingTimeActivity(Clone)"},
      {[&] { ev.FinishCurrent(); }, "RequestFinishCurrent "},
      {[&] { ev.RequestActivity("Balloon"); }, "RequestActivity Balloon"},
      {[&] { ev.ActivityReady("TellingTime"); }, "ActivityReady TellingTime"},
      {[&] { ev.ActivityFinished("Pendulum"); }, "ActivityFinished Pendulum"},
      {[&] { ev.Celebrate("TellingTime"); }, "Celebrate TellingTime"},
      {[&] { ev.LevelStarted("TellingTime", level); },
       "LevelStarted activity TellingTime level: 3"},
      {[&] { ev.RequestTutorial("TellingTime", level); },
       "RequestTutorial TellingTime for level: 3"},
      {[&] { ev.StartTutorial(&tutorial, level); }, "StartTutorial TellingTime for level: 3"},
      {[&] { ev.StartTutorial(&tutorial, nullptr); }, "StartTutorial TellingTime for level: NULL"},
      {[&] { ev.RequestTutorialPause("Balloon", nullptr); },
       "RequestTutorialPause Balloon for level: NULL"},
      {[&] { ev.RequestTutorialRestart("TellingTime", level); },
       "RequestTutorialRestart TellingTime for level: 3"},
      {[&] { ev.EndTutorial("Balloon", nullptr); }, "EndTutorial Balloon for level: NULL"},
      {[&] { ev.LevelCompleted("TellingTime", level, 80, 3); },
       "LevelCompletedEvent TellingTime for level: 3 totalCoinsEarned 80"},
      {[&] { ev.LevelCompleted("Balloon", nullptr, 25, 1); },
       "LevelCompletedEvent Balloon for level: NULL totalCoinsEarned 25"},
      {[&] { ev.LevelCelebrationCompleted("TellingTime", level, 80, 2); },
       "LevelCelebrationCompleted TellingTime for level: 3 totalCoinsEarned 80"},
      {[&] { ev.NextTask("TellingTime", &task); }, "NextTask TellingTime question TellingTimeTask"},
      {[&] { ev.TaskCompleted("TellingTime", &task, 10); },
       "TaskCompleted TellingTime task TellingTimeTask with coins: 10"},
      {[&] { ev.TaskCompleted("Pendulum", nullptr, 1); },
       "TaskCompleted Pendulum task  with coins: 1"},
      {[&] { ev.SubTaskCompleted("TellingTime", &task, 5); },
       "SubTaskCompleted TellingTime task TellingTimeTask with coins: 5"},
      {[&] { ev.RequestItemOnMenu("Balloon"); }, "RequestItemOnMenu Balloon"},
      {[&] { ev.LevelMenuExapanded(true); }, "LevelMenuExapandedEvent True"},
      {[&] { ev.LevelMenuExapanded(false); }, "LevelMenuExapandedEvent False"},
      {[&] { ev.LevelSelected(LevelItem{7}); }, "LevelSelected 7"},
      {[&] { ev.RefreshProgress("TellingTime", 3, 6); },
       "RefreshProgress for activity  TellingTime lvl 3 total tasks 6"},
      {[&] { ev.QAndAStarted(); }, "Q and A has started."},
      {[&] { ev.QAndAUnlocked(&sequence); }, "Q and A sequence unlocked [QA_07]."},
      {[&] { ev.QAndAFinished(); }, "Q and A has finished."},
      {[&] { ev.OutfitUnlockStarted(); }, "Outfit Unlock has started."},
      {[&] { ev.OutfitUnlockFinished(); }, "Outfit Unlock has finished."},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // With the log emptied before each row, the comparison with a one-line list fails if a raise
    // writes nothing or writes twice.
    log->Clear();
    rows[i].raise();
    EXPECT_EQ(log->Texts(), Texts{EventLine(rows[i].text)}) << "row " << i;
  }
}

TEST_F(ActivityEventsTest, HandlersReceiveTheArgumentsUnchanged) {
  ActivityEvents& ev = EventManager::ActivityEvents();
  std::vector<std::string> seen;
  // The level is read without a null check, so this test must raise LevelCompleted with a real
  // level.
  ev.LevelCompletedEvent.Add([&](const std::string& a, Level* l, int coins, int stars) {
    seen.push_back(a + " " + std::to_string(l->levelNumber) + " " + std::to_string(coins) + " " +
                   std::to_string(stars));
  });
  // A null task is recorded as "none", which proves that the null itself reaches the handler.
  ev.TaskCompletedEvent.Add([&](const std::string& a, Task* t, int coins) {
    seen.push_back(a + (t ? " task " : " none ") + std::to_string(coins));
  });
  // Starts at level -1, so the later check for 4 can pass only if the handler copied the raised
  // item.
  LevelItem received{-1, true, false};
  ev.LevelSelectedEvent.Add([&](const LevelItem& item) { received = item; });
  ev.LevelCompleted("TellingTime", level, 80, 3);
  ev.TaskCompleted("Pendulum", nullptr, 1);
  ev.SubTaskCompleted("TellingTime", &task, 5);  // reaches the task-completed handlers
  // Only the number is set; the two flag checks at the end therefore test the defaults of
  // LevelItem, not locked and to be shown.
  LevelItem fromNumber;
  fromNumber.levelNumber = 4;
  ev.LevelSelected(fromNumber);
  // Entries follow the order of the raises. The first reads as activity, level number, coins and
  // stars.
  EXPECT_EQ(seen, (Texts{"TellingTime 3 80 3", "Pendulum none 1", "TellingTime task 5"}));
  EXPECT_EQ(received.levelNumber, 4);
  EXPECT_FALSE(received.locked);
  EXPECT_TRUE(received.shouldShow);
}
