/*
 * Tests how activities start levels, count tasks, register themselves and finish, and how parent
 * slots spawn them and tear them down when an activity is requested by name. Small activity
 * classes count their start and finish hooks, and a template function builds them with as many
 * numbered levels as a test needs. Requests and registration take effect within the call, while
 * the first start and the removal of objects need a frame, which the tests run through the
 * platform.
 */
#include "activities/activity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "activities/activity_parent.h"
#include "activities/activity_type_field.h"
#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/task.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

class QuizLevel : public Level {};

// Counts the hook calls, so a test can tell a single start or finish from a repeated one.
class QuizActivity : public Activity {
 public:
  int starts = 0;
  int finishes = 0;
  void OnActivityStart() override { ++starts; }
  void OnActivityFinish() override { ++finishes; }
};

// A derived type with no code of its own: it separates lookup by exact class from lookup by base
// class, and the alternative template from the main one.
class PopQuizActivity : public QuizActivity {};

std::string EventLine(const std::string& text) {
  return "<color=green>LogEvent: " + text + "</color>";
}

// An activity template named "Quiz" with level templates numbered 0 to count - 1.
template <class A = QuizActivity>
engine::Template QuizTemplate(const std::string& type, int levelCount) {
  // Both values are captured by copy because the template outlives this call; a parent slot runs
  // it only when a request arrives.
  return {"Quiz", [type, levelCount](engine::GameObject& root) {
            root.AddComponent<ActivityTypeField>(type);
            A* activity = root.AddComponent<A>();
            for (int n = 0; n < levelCount; ++n)
              activity->levels.push_back(MakeLevelTemplate<QuizLevel>("QuizLevel", n));
          }};
}

class ActivityTest : public test_support::HeadlessGameTest {
 protected:
  // Asking for the instance puts a registry in the world before a test makes its first activity.
  // An activity made without one stays unregistered.
  void SetUp() override { ActivityManager::Instance(); }
  template <class A = QuizActivity>
  A* Make(const std::string& type, int levelCount = 0) {
    engine::GameObject* go = engine::World::Get().Instantiate(QuizTemplate<A>(type, levelCount));
    return go->GetComponent<A>();
  }
  ActivityManager& Registry() { return *ActivityManager::Instance(); }
};

}  // namespace

// Levels are numbered from 0 but wrap to 1. With 18 templates the last is 17, so 16 gives 17 and
// 17 gives 1.
TEST(ActivityLevels, NextLevelNumberWrapsToOneAfterTheLast) {
  struct Case {
    int n, templates, next;
  };
  const Case cases[] = {{17, 18, 1}, {0, 18, 1}, {5, 18, 6}, {16, 18, 17},
                        {10, 11, 1}, {0, 1, 1},  {0, 2, 1},  {1, 2, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Activity::NextLevelNumberAfter(c.n, c.templates), c.next)
        << c.n << " " << c.templates;
}

TEST_F(ActivityTest, StartingLevelsByNumber) {
  QuizActivity* quiz = Make("Quiz", 18);
  EXPECT_EQ(quiz->CurrentLevelNumber(), -1);
  Level* l17 = quiz->StartLevelByNumber(17);
  ASSERT_NE(l17, nullptr);
  EXPECT_EQ(l17->levelNumber, 17);
  EXPECT_EQ(l17->ActivityName, "Quiz");
  EXPECT_EQ(l17->transform()->parent(), quiz->transform());
  EXPECT_EQ(l17->gameObject()->name(), "QuizLevel (Clone)");
  // Level 17 is the last of the 18, so the next number has already wrapped.
  EXPECT_EQ(quiz->nextLevelNumber, 1);
  EXPECT_EQ(quiz->CurrentLevelNumber(), 17);
  EXPECT_EQ(quiz->StartLevelByNumber(0)->levelNumber, 0);
  // Level 0 leads to 1, the value that was already there, so it is the step from 5 to 6 below that
  // shows the number moving.
  EXPECT_EQ(quiz->nextLevelNumber, 1);
  Level* l5 = quiz->StartLevelByNumber(5);
  EXPECT_EQ(quiz->nextLevelNumber, 6);

  // A missing number changes nothing and names the activity without its clone suffix.
  EXPECT_EQ(quiz->StartLevelByNumber(40), nullptr);
  // The space before the bracket is left over from the object name "Quiz (Clone)" once "(Clone)"
  // is cut off.
  EXPECT_TRUE(log->Contains("[Quiz ]: Level requested not found. Number [40]"));
  EXPECT_EQ(quiz->GetCurrentLevel(), l5);
  EXPECT_EQ(quiz->nextLevelNumber, 6);
  quiz->nextLevelNumber = 40;
  // Unlike the failed StartLevelByNumber above, which kept l5, a failed StartNextLevel leaves no
  // current level.
  EXPECT_EQ(quiz->StartNextLevel(), nullptr);
  EXPECT_EQ(quiz->GetCurrentLevel(), nullptr);
  // With no current level the result is one below nextLevelNumber, here 40 - 1.
  EXPECT_EQ(quiz->CurrentLevelNumber(), 39);
}

TEST_F(ActivityTest, EachCompletedTaskCountsOnce) {
  QuizActivity* quiz = Make("Quiz", 2);
  quiz->TaskCompleted(5);
  // The activity raises the shared event and also counts the tasks that event reports, so a 2 here
  // would mean its own task was counted by both ways.
  EXPECT_EQ(quiz->GetNumTasksCompleted(), 1);
  EXPECT_EQ(log->Count(EventLine("TaskCompleted Quiz task  with coins: 5")), 1);
  Level* level = quiz->StartLevelByNumber(1);
  // Starting a level sets the count back to 0; the level's own event and the Balloon task then
  // bring it to 2.
  EXPECT_EQ(quiz->GetNumTasksCompleted(), 0);
  level->TaskCompletedEvent(nullptr, 10);
  // Any activity's task counts while the activity is enabled.
  EventManager::ActivityEvents().TaskCompleted("Balloon", nullptr, 3);
  EXPECT_EQ(quiz->GetNumTasksCompleted(), 2);
  // A disabled activity stops counting even the tasks it reports itself.
  quiz->SetEnabled(false);
  quiz->TaskCompleted(5);
  EXPECT_EQ(quiz->GetNumTasksCompleted(), 2);
}

// Lookup by name returns the oldest match, lookup by type the newest. Two activities are called
// Quiz and the older one wins, while the type QuizActivity, which all three satisfy, yields the
// one made last. Names are case-sensitive.
TEST_F(ActivityTest, RegistryOrderAndLookups) {
  QuizActivity* older = Make("Quiz");
  PopQuizActivity* newer = Make<PopQuizActivity>("Quiz");
  QuizActivity* other = Make("Shop");
  EXPECT_EQ(Registry().NumActivities(), 3);
  EXPECT_EQ(Registry().GetActivity("Quiz"), older);
  EXPECT_EQ(Registry().GetActivity("quiz"), nullptr);
  EXPECT_EQ(Registry().GetActivity(""), nullptr);
  EXPECT_EQ(Registry().GetActivity<PopQuizActivity>(), newer);
  // The newest that is a QuizActivity or derives from it.
  EXPECT_EQ(Registry().GetActivity<QuizActivity>(), other);
  EXPECT_EQ(Registry().GetLastActivity(), other);

  // Registering again changes nothing and raises nothing.
  const int raised = log->Count(EventLine("ActivityRegistered Quiz (Clone)"));
  Registry().RegisterActivity(older);
  EXPECT_EQ(Registry().NumActivities(), 3);
  EXPECT_EQ(log->Count(EventLine("ActivityRegistered Quiz (Clone)")), raised);

  std::vector<Activity*> all = Registry().GetAllActivities();
  all.clear();
  EXPECT_EQ(Registry().NumActivities(), 3);

  // No frame runs after this, so the lookups below show that an activity leaves the registry at
  // once.
  other->DestroyActivity();
  EXPECT_EQ(Registry().GetActivity<QuizActivity>(), newer);
  EXPECT_EQ(Registry().GetLastActivity(), newer);
}

TEST_F(ActivityTest, WithoutARegistryAnActivityStaysUnregisteredButTearsDown) {
  // Constructing this world makes it the one World::Get returns, which is why no registry exists
  // although SetUp made one. The platform is declared after it and so is destroyed first.
  engine::World fresh;  // no registry in this world
  engine::HeadlessPlatform p(fresh);
  engine::GameObject* go = engine::World::Get().Instantiate(QuizTemplate("Quiz", 0));
  auto* quiz = go->GetComponent<QuizActivity>();
  EXPECT_FALSE(ActivityManager::Exists());
  quiz->DestroyActivity();
  // The finish hook runs even though there is no registry to leave.
  EXPECT_EQ(quiz->finishes, 1);
}

TEST_F(ActivityTest, StartsAtOnceOnADirectLoadAndWaitsDuringASceneChange) {
  QuizActivity* direct = Make("Quiz");
  platform.RunFrames(1);
  EXPECT_EQ(direct->starts, 1);
  EXPECT_TRUE(log->Contains(EventLine("ActivityReady Quiz")));
  EXPECT_EQ(log->Count("No Scene transistion. Assuming direct load."), 1);

  // During a scene change the activity still reports itself ready on its first frame, but its
  // start is held back.
  GameStatus::GetInstance().SetInSceneTransition(true);
  QuizActivity* waiting = Make("Shop");
  platform.RunFrames(1);
  EXPECT_EQ(waiting->starts, 0);
  EXPECT_TRUE(log->Contains(EventLine("ActivityReady Shop")));
  // Still 1, from the first activity: the waiting one did not take the direct-load path.
  EXPECT_EQ(log->Count("No Scene transistion. Assuming direct load."), 1);
  // The end of the scene change starts it.
  waiting->StartActivity();
  EXPECT_EQ(waiting->starts, 1);
}

// One slot goes through a full cycle: spawn, repeated request, teardown by another name, the
// end-of-frame removal, then a second spawn cleared by the empty name.
TEST_F(ActivityTest, AParentSpawnsOnItsNameAndTearsDownOnAnyOther) {
  engine::GameObject* slot = engine::CreateGameObject("QuizSlot");
  slot->AddComponent<ActivityTypeField>("Quiz");
  auto* parent = slot->AddComponent<ActivityParent>();
  parent->activityGameObject = QuizTemplate("Quiz", 1);
  ActivityEvents& ev = EventManager::ActivityEvents();

  ev.RequestActivity("Quiz");
  ASSERT_TRUE(parent->activityInstance);
  // A Ref tests false once its object is destroyed, which is what the check after the frame relies
  // on.
  engine::Ref<engine::GameObject> spawned = parent->instance;
  EXPECT_EQ(spawned->transform()->parent(), slot->transform());
  ev.RequestActivity("Quiz");  // already there: no second copy
  EXPECT_EQ(parent->instance.get(), spawned.get());
  EXPECT_EQ(Registry().NumActivities(), 1);
  // This raw pointer may be read after the teardown request, because the object lasts until the
  // frame ends, but not after RunFrames.
  auto* quiz = static_cast<QuizActivity*>(parent->activityInstance.get());

  ev.RequestActivity("Balloon");
  EXPECT_FALSE(parent->activityInstance);
  EXPECT_EQ(Registry().NumActivities(), 0);
  EXPECT_EQ(quiz->finishes, 1);
  platform.RunFrames(1);  // the object goes at the end of the frame; its hook finds it done
  EXPECT_FALSE(spawned);
  // A count of 1 for each line shows that destroying the object does not repeat the teardown
  // already done on request.
  EXPECT_EQ(log->Count("Activity Destroyed [Quiz (Clone)]"), 1);
  EXPECT_EQ(log->Count(EventLine("ActivityFinished Quiz")), 1);
  EXPECT_EQ(log->Count(EventLine("ActivityDeregistered Quiz (Clone)")), 1);

  // Requested again, then cleared by the empty name.
  ev.RequestActivity("Quiz");
  EXPECT_EQ(Registry().NumActivities(), 1);
  ev.RequestActivity("");
  EXPECT_EQ(Registry().NumActivities(), 0);
}

TEST_F(ActivityTest, TheAlternativeSlotSpawnsTheChosenTemplate) {
  engine::GameObject* slot = engine::CreateGameObject("PendulumSlot");
  slot->AddComponent<ActivityTypeField>("Pendulum");
  auto* parent = slot->AddComponent<ActivityParentWithAlt>();
  parent->activityGameObject = QuizTemplate("Pendulum", 0);
  // The main template is set as well, so the empty instance below shows that the slot does not
  // fall back to it.
  parent->doUseAlt = true;
  EventManager::ActivityEvents().RequestActivity("Pendulum");
  EXPECT_FALSE(parent->instance);  // no alternative template: nothing
  parent->altActivityGameObject = QuizTemplate<PopQuizActivity>("Pendulum", 0);
  EventManager::ActivityEvents().RequestActivity("Pendulum");
  // Both templates use the same name and type text, so only the class tells which one was spawned.
  EXPECT_NE(dynamic_cast<PopQuizActivity*>(parent->activityInstance.get()), nullptr);
}

TEST_F(ActivityTest, ALevelOfATaskIsFoundOnlyThroughTheCurrentLevel) {
  struct OwnTask : Task {};
  class OwningLevel : public Level {
   public:
    const Task* owned = nullptr;
    // Compares addresses, so two tasks of the same class remain distinct.
    bool IsTaskForThisLevel(const Task* t) const override { return t == owned; }
  };
  QuizActivity* quiz = Make("Quiz");
  quiz->levels.push_back(MakeLevelTemplate<OwningLevel>("Owning", 0));
  OwnTask task, stranger;
  // A level template exists, but no level has been started, so there is nothing to ask.
  EXPECT_EQ(quiz->GetLevelFromTask(&task), nullptr);
  auto* level = static_cast<OwningLevel*>(quiz->StartLevelByNumber(0));
  // The owner is set on the started level, not on the template, so it has to follow
  // StartLevelByNumber.
  level->owned = &task;
  EXPECT_EQ(quiz->GetLevelFromTask(&task), level);
  EXPECT_EQ(quiz->GetLevelFromTask(&stranger), nullptr);
}
