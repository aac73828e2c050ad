#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

class Ticker : public Component {
 public:
  std::vector<std::string> log;
  Routine Count(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds(seconds);
      log.push_back("tick" + std::to_string(i));
    }
    log.push_back("done");
  }
  Routine Real(float seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real");
  }
  Routine Frames() {
    log.push_back("f0");
    co_await NextFrame();
    log.push_back("f1");
    co_await EndOfFrame();
    log.push_back("eof");
  }
  Routine Outer() {
    log.push_back("outer-start");
    co_await Inner();
    log.push_back("outer-end");
  }
  Routine Inner() {
    log.push_back("inner-start");
    co_await WaitForSeconds(0.1f);
    log.push_back("inner-end");
  }
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until");
  }
};

struct Fixture : test_support::HeadlessGameTest {
  Fixture() : HeadlessGameTest({.step = 0.1f}) {}  // 10 frames a second keeps the sums exact
  GameObject* go = CreateGameObject("T");
  Ticker* t = go->AddComponent<Ticker>();
};

}  // namespace

using SchedulingTest = Fixture;

TEST_F(SchedulingTest, InvokeFiresOnceAfterItsDelayOnScaledTime) {
  int calls = 0;
  t->Invoke("Go", 0.25f, [&] { ++calls; });
  EXPECT_TRUE(t->IsInvoking("Go"));
  platform.RunFrames(2);
  EXPECT_EQ(calls, 0);
  platform.RunFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(t->IsInvoking("Go"));
  platform.RunFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(SchedulingTest, RepeatingInvokeAndCancelByName) {
  int a = 0, b = 0;
  t->InvokeRepeating("A", 0.1f, 0.2f, [&] { ++a; });
  t->Invoke("B", 0.5f, [&] { ++b; });
  platform.RunFrames(5);  // t = 0.5: A at 0.1, 0.3, 0.5
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 1);
  t->CancelInvoke("A");
  EXPECT_FALSE(t->IsInvoking());
  platform.RunFrames(5);
  EXPECT_EQ(a, 3);
}

TEST_F(SchedulingTest, DueCallsFireInDueOrderThenRequestOrderAcrossBothClocks) {
  std::vector<std::string> order;
  auto note = [&](const char* name) { return [&order, name] { order.push_back(name); }; };
  // All due within the next frame (0.1 s).
  t->Invoke("late", 0.05f, note("late"));
  t->Invoke("early", 0.01f, [&] {
    order.push_back("early");
    t->CancelInvoke("doomed");               // due later in this pass: never fires
    t->Invoke("child", 0.f, note("child"));  // requested by a call: the next pass at the earliest
  });
  t->Invoke("tie1", 0.03f, note("tie1"));
  t->Invoke("tieU", 0.03f, note("tieU"), TimeMode::Unscaled);
  t->Invoke("tie2", 0.03f, note("tie2"));
  t->Invoke("doomed", 0.04f, note("doomed"));
  platform.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"early", "tie1", "tieU", "tie2", "late"}));
  order.clear();
  platform.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"child"}));
  EXPECT_FALSE(t->IsInvoking());
}

TEST_F(SchedulingTest, ARepeatingCallMayCancelItselfOrBeReplacedWhileItRuns) {
  int own = 0, replaced = 0, replacement = 0;
  t->InvokeRepeating("Own", 0.1f, 0.1f, [&] {
    if (++own == 2) t->CancelInvoke("Own");
  });
  t->InvokeRepeating("Swap", 0.1f, 0.1f, [&] {
    ++replaced;
    t->CancelInvoke("Swap");
    t->InvokeRepeating("Swap", 0.1f, 0.1f, [&] { ++replacement; });
  });
  EXPECT_TRUE(t->IsInvoking("Own"));
  platform.RunFrames(6);
  EXPECT_EQ(own, 2);
  EXPECT_FALSE(t->IsInvoking("Own"));
  EXPECT_EQ(replaced, 1);
  EXPECT_GE(replacement, 4);
  EXPECT_TRUE(t->IsInvoking("Swap"));
  EXPECT_EQ(world.pendingInvokeCount(), 1);
}

// What keeps going and what stops, for delayed calls and routines, as the owner changes.
struct OwnerChange {
  const char* name;
  std::function<void(Ticker*, GameObject*)> change;
  bool invokeFires;
  bool routineResumes;
};

TEST_F(SchedulingTest, DelayedCallsAndRoutinesUnderOwnerChanges) {
  const OwnerChange cases[] = {
      {"disabled", [](Ticker* c, GameObject*) { c->SetEnabled(false); }, true, true},
      {"deactivated", [](Ticker*, GameObject* g) { g->SetActive(false); }, true, false},
      {"parent deactivated",
       [](Ticker*, GameObject* g) { g->transform()->parent()->gameObject()->SetActive(false); },
       true, false},
      {"destroyed", [](Ticker*, GameObject* g) { Destroy(g); }, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = CreateGameObject("Parent");
    auto* g = CreateGameObject("Owner", parent->transform());
    auto* tk = g->AddComponent<Ticker>();
    bool fired = false;
    tk->Invoke("Later", 0.3f, [&] { fired = true; });
    tk->StartCoroutine(tk->Count(0.3f, 1));
    Ref<Ticker> h(tk);
    c.change(tk, g);
    platform.RunFrames(5);
    EXPECT_EQ(fired, c.invokeFires);
    if (h) {
      EXPECT_EQ(!h->log.empty(), c.routineResumes);
    }
    EXPECT_EQ(world.runningRoutineCount(), 0);
    Destroy(parent);
    platform.Step();
  }
}

TEST_F(SchedulingTest, TimersFollowTheTimeScaleUnlessUnscaled) {
  struct Case {
    float scale;
    int framesForScaledSecond;  // frames of 0.1 s until a 1 s scaled timer fires
  };
  for (Case c : {Case{100.f, 1}, Case{1.f, 10}}) {
    SCOPED_TRACE(c.scale);
    Time::SetTimeScale(c.scale);
    int scaled = 0, unscaled = 0;
    t->Invoke("S", 1.f, [&] { ++scaled; });
    t->Invoke(
        "U", 1.f, [&] { ++unscaled; }, TimeMode::Unscaled);
    platform.RunFrames(c.framesForScaledSecond - 1);
    EXPECT_EQ(scaled, 0);
    platform.RunFrames(1);
    EXPECT_EQ(scaled, 1);
    platform.RunFrames(10);
    EXPECT_EQ(unscaled, 1);
  }
  // Nearly frozen time: scaled timers wait, unscaled timers and real-time routines go on.
  Time::SetTimeScale(0.001f);
  int scaled = 0, unscaled = 0;
  t->Invoke("S", 1.f, [&] { ++scaled; });
  t->Invoke(
      "U", 1.f, [&] { ++unscaled; }, TimeMode::Unscaled);
  t->StartCoroutine(t->Count(1.f, 1));
  t->StartCoroutine(t->Real(1.f));
  platform.RunFrames(11);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_EQ(t->log, (std::vector<std::string>{"real"}));
  EXPECT_NEAR(Time::deltaTime(), 0.0001f, 1e-7f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-7f);
}

TEST_F(SchedulingTest, RoutineWaitsForFramesEndOfFrameNestedAndConditions) {
  t->StartCoroutine(t->Frames());
  EXPECT_EQ(t->log, (std::vector<std::string>{"f0"})) << "runs at once up to its first wait";
  platform.Step();
  EXPECT_EQ(t->log, (std::vector<std::string>{"f0", "f1", "eof"}));

  t->log.clear();
  t->StartCoroutine(t->Outer());
  EXPECT_EQ(t->log, (std::vector<std::string>{"outer-start", "inner-start"}));
  platform.RunFrames(1);
  EXPECT_EQ(t->log.back(), "outer-end");

  t->log.clear();
  bool flag = false;
  t->StartCoroutine(t->Until(&flag));
  platform.RunFrames(3);
  EXPECT_TRUE(t->log.empty());
  flag = true;
  platform.Step();
  EXPECT_EQ(t->log, (std::vector<std::string>{"until"}));
}

TEST_F(SchedulingTest, StopOneOrAllRoutines) {
  Coroutine a = t->StartCoroutine(t->Count(0.1f, 3));
  Coroutine b = t->StartCoroutine(t->Count(0.1f, 3));
  EXPECT_TRUE(a.IsRunning());
  t->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  platform.RunFrames(1);
  EXPECT_EQ(t->log, (std::vector<std::string>{"tick0"}));
  t->StopAllCoroutines();
  EXPECT_FALSE(b.IsRunning());
  platform.RunFrames(5);
  EXPECT_EQ(t->log.size(), 1u);
}

TEST_F(SchedulingTest, RoutineOnInactiveObjectDoesNotStart) {
  ScopedLogCapture log;
  go->SetActive(false);
  Coroutine c = t->StartCoroutine(t->Frames());
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(t->log.empty());
  EXPECT_TRUE(log->ContainsSubstring("is inactive"));
}

TEST_F(SchedulingTest, ClockCountsFramesAndTime) {
  platform.RunSeconds(1.f);
  EXPECT_EQ(Time::frameCount(), 10u);
  EXPECT_NEAR(Time::time(), 1.f, 1e-5f);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 1.f, 1e-5f);
}

// The clock's faces read the world that is current: a new world's own, its scale and frames,
// and none once it is gone.
TEST(TimeFaces, ReadTheClockOfTheCurrentWorld) {
  auto first = std::make_unique<World>();
  first->Tick(0.25f);
  first->Tick(0.25f);
  EXPECT_EQ(Time::frameCount(), 2u);
  EXPECT_EQ(Time::timeAsDouble(), 0.5);
  {
    World second;
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Time::timeAsDouble(), 0.0);
    Time::SetTimeScale(2.f);
    second.Tick(0.5f);
    EXPECT_EQ(Time::timeScale(), 2.f);
    EXPECT_EQ(Time::deltaTime(), 1.f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.5f);
    EXPECT_EQ(Time::time(), 1.f);
    EXPECT_EQ(Time::unscaledTime(), 0.5f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.5f);
    EXPECT_EQ(Time::frameCount(), 1u);
    EXPECT_EQ(&second.time(), &World::Get().time());
  }
  EXPECT_EQ(World::Current(), nullptr);
  EXPECT_DEATH(Time::deltaTime(), "engine: no world is running");
  first.reset();
  World third;
  EXPECT_EQ(Time::frameCount(), 0u);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

// Call names are interned once for the process; a later world must still tell them apart.
TEST(DelayedCallNames, KeepTheirMeaningFromOneWorldToTheNext) {
  {
    test_support::HeadlessGame first;
    Ticker* t = CreateGameObject("T")->AddComponent<Ticker>();
    t->Invoke("First", 1.f, [] {});
    EXPECT_TRUE(t->IsInvoking("First"));
  }
  test_support::HeadlessGame second;
  Ticker* t = CreateGameObject("T")->AddComponent<Ticker>();
  EXPECT_FALSE(t->IsInvoking("First"));
  int first = 0, later = 0;
  t->Invoke("Later", 0.1f, [&] { ++later; });
  EXPECT_FALSE(t->IsInvoking("First"));
  t->Invoke("First", 0.1f, [&] { ++first; });
  t->CancelInvoke("First");
  EXPECT_TRUE(t->IsInvoking("Later"));
  second.platform.RunFrames(5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(later, 1);
}

namespace {

// Waits for the end of the frame `times` times, noting each, or nests one that does.
class EndOfFrameWaiter : public Component {
 public:
  std::vector<std::string> log;
  Routine AtEnds(std::string name, int times) {
    for (int i = 0; i < times; ++i) {
      co_await EndOfFrame();
      log.push_back(name + std::to_string(i));
    }
  }
  Routine Nested(std::string name) {
    co_await NextFrame();
    co_await AtEnds(name, 1);
    log.push_back(name + "-after");
  }
  Routine StopsItself(std::string name) {
    co_await EndOfFrame();
    log.push_back(name);
    StopAllCoroutines();
    co_await EndOfFrame();
    log.push_back(name + "-never");
  }
};

}  // namespace

// Routines waiting for the end of the frame resume there in start order, however the others
// around them were stopped, finished or nested; and every one that ends leaves the list.
TEST_F(SchedulingTest, EndOfFrameWaitsResumeThereWhateverEndedAroundThem) {
  auto* a = go->AddComponent<EndOfFrameWaiter>();
  GameObject* other = CreateGameObject("Other");
  auto* b = other->AddComponent<EndOfFrameWaiter>();

  Coroutine stopped = a->StartCoroutine(a->AtEnds("stopped", 3));
  a->StartCoroutine(a->AtEnds("once", 1));
  b->StartCoroutine(b->StopsItself("self"));
  b->StartCoroutine(b->Nested("nested"));
  a->StopCoroutine(stopped);  // stopped while waiting for the end of the frame
  platform.Step();
  EXPECT_EQ(a->log, (std::vector<std::string>{"once0"}));
  EXPECT_EQ(b->log, (std::vector<std::string>{"self"}));  // its stop ended the nested one too
  EXPECT_EQ(world.runningRoutineCount(), 0);

  // Nothing waits any more; new waits still resume at the end of their first frame.
  a->log.clear();
  b->log.clear();
  a->StartCoroutine(a->Nested("n"));
  b->StartCoroutine(b->AtEnds("b", 2));
  other->SetActive(false);  // deactivation stops b's routine
  platform.Step();
  EXPECT_TRUE(b->log.empty());
  // Past its next frame in the frame's pass, it waits for the end of that same frame.
  EXPECT_EQ(a->log, (std::vector<std::string>{"n0", "n-after"}));
  EXPECT_EQ(world.runningRoutineCount(), 0);

  // A routine started at the end of a frame by another waits for the end of the next one.
  a->log.clear();
  other->SetActive(true);
  struct Starter : Component {
    EndOfFrameWaiter* target = nullptr;
    Routine Run() {
      co_await EndOfFrame();
      target->log.push_back("starter");
      target->StartCoroutine(target->AtEnds("late", 1));
    }
  };
  auto* starter = other->AddComponent<Starter>();
  starter->target = a;
  starter->StartCoroutine(starter->Run());
  platform.Step();
  EXPECT_EQ(a->log, (std::vector<std::string>{"starter"}));
  platform.Step();
  EXPECT_EQ(a->log, (std::vector<std::string>{"starter", "late0"}));
  EXPECT_EQ(world.runningRoutineCount(), 0);
}

namespace {
// Routines that wait on a condition holding `held`, then wait again in another way. The waits
// are made before they are awaited.
Routine UntilThenNextFrame(std::shared_ptr<int> held, bool* flag) {
  WaitUntil until([held, flag] { return *flag; });
  co_await std::move(until);
  co_await NextFrame();
  co_await WaitForSeconds(10.f);
}
Routine WhileThenEndOfFrame(std::shared_ptr<int> held, bool* flag) {
  WaitWhile notYet([held, flag] { return !*flag; });
  co_await std::move(notYet);
  co_await EndOfFrame();
  co_await WaitForSeconds(10.f);
}
Routine UntilThenSeconds(std::shared_ptr<int> held, bool* flag) {
  WaitUntil until([held, flag] { return *flag; });
  co_await std::move(until);
  co_await WaitForSeconds(10.f);
}
}  // namespace

// A condition waited on is let go (with what it holds) as soon as the routine moves on to its
// next wait, of whatever kind.
TEST_F(SchedulingTest, AConditionWaitedOnIsLetGoWhenTheRoutineMovesOn) {
  struct Case {
    const char* name;
    Routine (*body)(std::shared_ptr<int> held, bool* flag);
  };
  const Case cases[] = {
      {"then the next frame", UntilThenNextFrame},
      {"then the end of the frame", WhileThenEndOfFrame},
      {"then seconds", UntilThenSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto held = std::make_shared<int>(0);
    bool flag = false;
    t->StartCoroutine(c.body(held, &flag));
    platform.Step();
    EXPECT_EQ(held.use_count(), 3) << "here, in the routine and in its condition";
    flag = true;
    platform.Step();
    EXPECT_EQ(held.use_count(), 2) << "the condition's copy is gone";
    t->StopAllCoroutines();
    EXPECT_EQ(held.use_count(), 1);
  }
}

namespace {
// Waits for the end of the frame, then in another way, noting the frame of each resume.
Routine EndOfFrameThen(std::vector<std::string>* log, int kind) {
  co_await EndOfFrame();
  log->push_back("end@" + std::to_string(Time::frameCount()));
  if (kind == 0) co_await NextFrame();
  if (kind == 1) co_await WaitForSeconds(0.f);
  if (kind == 2) co_await WaitUntil([] { return true; });
  log->push_back("then@" + std::to_string(Time::frameCount()));
}
}  // namespace

// While every routine waits for the end of the frame, the frame's own pass has nothing to do;
// one that then waits in another way is resumed by the next frame's pass as before.
TEST_F(SchedulingTest, ARoutineThatStopsWaitingForTheEndOfTheFrameIsResumedByTheNextPass) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    std::vector<std::string> log;
    t->StartCoroutine(EndOfFrameThen(&log, kind));
    const uint64_t first = Time::frameCount() + 1;
    platform.Step();
    platform.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"end@" + std::to_string(first),
                                             "then@" + std::to_string(first + 1)}));
    EXPECT_EQ(world.runningRoutineCount(), 0);
  }
}
