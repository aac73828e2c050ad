#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

// Keeps a clock of its own: each Update adds the frame's step while the sum stays below
// `until`, and starts again from 0 when it would not. A sleepy one then hands the clock to the
// world; its twin keeps doing the sums itself.
class Ticker : public Component {
 public:
  float time = 0.f;
  float rate = 0.7f;
  float until = 1.f;
  bool sleepy = true;
  int updates = 0;
  int wraps = 0;

  bool sleeping() const { return clocksHeld(); }
  float now() const { return ClockNow(time); }
  bool TrySleep() {
    const SleepClock clock{&time, Time::deltaTime() * rate, until};
    return SleepWithClocks(&clock, 1);
  }
  void Wake() { WakeClocks(); }
  void Quiet(bool quiet) { SetUpdateQuiet(quiet); }

 private:
  void Update() override {
    ++updates;
    const float step = Time::deltaTime() * rate;
    if (time + step < until) {
      time += step;
    } else {
      time = 0.f;
      ++wraps;
    }
    if (sleepy) TrySleep();
  }
};

// Runs `act` in its place in the walk every frame, and `once` on the next frame only.
class Actor : public Component {
 public:
  std::function<void()> act;
  std::function<void()> once;

 private:
  void Update() override {
    if (act) act();
    if (auto run = std::exchange(once, nullptr)) run();
  }
};

// The walk: first, sleeper, twin, last.
struct Walk {
  Actor* first = CreateGameObject("First")->AddComponent<Actor>();
  Ticker* sleeper = CreateGameObject("Sleeper")->AddComponent<Ticker>();
  Ticker* twin = Twin();
  Actor* last = CreateGameObject("Last")->AddComponent<Actor>();

  static Ticker* Twin() {
    auto* t = CreateGameObject("Twin")->AddComponent<Ticker>();
    t->sleepy = false;
    return t;
  }
  void ExpectSame() const {
    ASSERT_EQ(sleeper->now(), twin->time);
    ASSERT_EQ(sleeper->wraps, twin->wraps);
  }
  void Destroy() {
    for (Component* c : std::initializer_list<Component*>{first, sleeper, twin, last})
      engine::Destroy(c->gameObject());
  }
};

class WorldClocksTest : public test_support::HeadlessGameTest {};

}  // namespace

// Frame times that change now and then, sums that do not come out even, wraps at `until`.
TEST_F(WorldClocksTest, AHeldClockTakesTheOwnersSumsBitForBitAndWakesItWhereItWouldAct) {
  Walk w;
  auto& [first, sleeper, twin, last] = w;
  const float steps[] = {1.f / 30.f, 1.f / 30.f, 1.f / 60.f, 0.1f, 1.f / 30.f, 0.f, 1.f / 7.f};
  int sleptFrames = 0;
  for (int frame = 0; frame < 2000; ++frame) {
    const int before = sleeper->updates;
    world.Tick(steps[(frame / 37) % 7]);
    SCOPED_TRACE(frame);
    w.ExpectSame();
    if (sleeper->updates == before) ++sleptFrames;
  }
  EXPECT_GT(twin->wraps, 20);
  // Mostly asleep: woken only for the wraps and the changes of frame time.
  EXPECT_GT(sleptFrames, 1500);
  EXPECT_EQ(world.heldClockCount(), 1);
}

// Readers before the owner's place in the walk see the time without this frame's step, readers
// after it with the step, as with a clock the owner moves itself.
TEST_F(WorldClocksTest, ReadsFollowTheOwnersPlaceInTheWalk) {
  Walk w;
  auto& [first, sleeper, twin, last] = w;
  std::vector<std::pair<float, float>> seen;  // sleeper, twin
  first->act = [&] { seen.push_back({sleeper->now(), twin->time}); };
  last->act = [&] { seen.push_back({sleeper->now(), twin->time}); };
  platform.RunFrames(200);
  ASSERT_TRUE(sleeper->sleeping());
  ASSERT_EQ(seen.size(), 400u);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(seen[i].first, seen[i].second);
  }
}

// Every way a sleeper is woken, from a component walked before it and from one walked after:
// the owner's time is what its own sums would have made at that point, and its Update runs again
// from its own place in the walk.
TEST_F(WorldClocksTest, EveryWakeHandsBackTheTimeAsTheOwnerWouldHaveItAndWalksItAgain) {
  struct Case {
    const char* label;
    std::function<void(Ticker&)> wake;
    std::function<void(Ticker&)> undo;  // the next frame, if it needs undoing
  };
  const std::vector<Case> cases = {
      {"WakeClocks", [](Ticker& t) { t.Wake(); }, nullptr},
      {"SetUpdateQuiet(false)", [](Ticker& t) { t.Quiet(false); }, nullptr},
      {"disabled", [](Ticker& t) { t.SetEnabled(false); }, [](Ticker& t) { t.SetEnabled(true); }},
      {"deactivated", [](Ticker& t) { t.gameObject()->SetActive(false); },
       [](Ticker& t) { t.gameObject()->SetActive(true); }},
  };
  for (const Case& c : cases) {
    for (const bool early : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (early ? " before" : " after"));
      Walk w;
      platform.RunFrames(10);
      ASSERT_TRUE(w.sleeper->sleeping());
      Actor* actor = early ? w.first : w.last;
      const int updates = w.sleeper->updates;
      actor->once = [&] {
        c.wake(*w.sleeper);
        c.wake(*w.twin);
      };
      platform.Step();
      // Woken before its place and still walked, it ran this frame and went back to sleep.
      const bool ran = early && !c.undo;
      EXPECT_EQ(w.sleeper->updates - updates, ran ? 1 : 0);
      EXPECT_EQ(w.sleeper->sleeping(), ran);
      EXPECT_EQ(world.heldClockCount(), ran ? 1 : 0);
      w.ExpectSame();
      if (c.undo) {
        c.undo(*w.sleeper);
        c.undo(*w.twin);
      }
      platform.Step();
      EXPECT_EQ(w.sleeper->updates - updates, 1);
      EXPECT_TRUE(w.sleeper->sleeping());
      w.ExpectSame();
      platform.RunFrames(3);
      w.ExpectSame();
      EXPECT_EQ(w.sleeper->updates - updates, 1);
      // Destroyed asleep: nothing is left behind.
      w.Destroy();
      platform.Step();
      EXPECT_EQ(world.heldClockCount(), 0);
    }
  }
}

TEST_F(WorldClocksTest, OnlyAStartedComponentInTheWalkMayHandOverClocksAndOnlyOnce) {
  Walk w;
  Ticker* sleeper = w.sleeper;
  auto* fresh = CreateGameObject("Fresh")->AddComponent<Ticker>();
  EXPECT_FALSE(fresh->TrySleep());  // not started
  platform.Step();
  ASSERT_TRUE(sleeper->sleeping());
  EXPECT_FALSE(sleeper->TrySleep());  // holds its clock already
  fresh->SetEnabled(false);
  EXPECT_FALSE(fresh->TrySleep());  // not in the walk
  EXPECT_EQ(world.heldClockCount(), 1);
  // Before its place in the walk it would miss this frame's step; after it, it is taken.
  bool fromBefore = true, fromAfter = false;
  w.first->once = [&] { fromBefore = w.twin->TrySleep(); };
  w.last->once = [&] { fromAfter = w.twin->TrySleep(); };
  platform.Step();
  EXPECT_FALSE(fromBefore);
  EXPECT_TRUE(fromAfter);
  EXPECT_EQ(world.heldClockCount(), 2);
}

// Owners woken here and there leave holes in the world's table: the others' clocks must come
// through the closing of the holes unchanged, and each still wakes its own owner.
TEST_F(WorldClocksTest, OwnersWokenAmongOthersLeaveTheRestAsTheyWere) {
  Walk walks[4];
  for (int i = 0; i < 4; ++i) {
    walks[i].sleeper->rate = walks[i].twin->rate = 0.5f + 0.37f * static_cast<float>(i);
  }
  for (int frame = 0; frame < 600; ++frame) {
    // A different one woken every few frames, from outside the walk or from inside it.
    if (frame % 7 == 0) walks[frame % 4].sleeper->Wake();
    if (frame % 11 == 0) {
      Walk& w = walks[(frame / 11) % 4];
      w.first->once = [&w] { w.sleeper->Wake(); };
    }
    platform.Step();
    SCOPED_TRACE(frame);
    for (const Walk& w : walks) w.ExpectSame();
    if (HasFatalFailure()) return;
  }
  int asleep = 0;
  for (const Walk& w : walks) asleep += w.sleeper->sleeping() ? 1 : 0;
  EXPECT_EQ(world.heldClockCount(), asleep);
  for (const Walk& w : walks) EXPECT_GT(w.twin->wraps, 5);
}

// Many clocks held at once are stepped in groups: each, wherever it sits in the table and
// whatever the frame time, must still take its owner's sums and wake it on the frame it would
// act, with the rest of its group going on undisturbed.
TEST_F(WorldClocksTest, EveryClockOfAFullTableTakesItsOwnersSums) {
  for (const int owners : {1, 3, 4, 5, 8, 11}) {
    SCOPED_TRACE(owners);
    std::vector<Walk> walks(static_cast<size_t>(owners));
    for (int i = 0; i < owners; ++i) {
      Walk& w = walks[static_cast<size_t>(i)];
      w.sleeper->rate = w.twin->rate = 0.3f + 0.29f * static_cast<float>(i);
      w.sleeper->until = w.twin->until = 0.5f + 0.17f * static_cast<float>(i % 5);
    }
    const float steps[] = {1.f / 30.f, 1.f / 60.f, 1.f / 30.f, 0.07f, 0.f};
    for (int frame = 0; frame < 700; ++frame) {
      world.Tick(steps[(frame / 23) % 5]);
      SCOPED_TRACE(frame);
      for (const Walk& w : walks) w.ExpectSame();
      if (HasFatalFailure()) return;
    }
    int asleep = 0;
    for (Walk& w : walks) {
      EXPECT_GT(w.twin->wraps, 3);
      asleep += w.sleeper->sleeping() ? 1 : 0;
    }
    EXPECT_EQ(world.heldClockCount(), asleep);
    for (Walk& w : walks) w.Destroy();
    platform.Step();
  }
}

// The held clocks step for one frame time: a clock handed over for another (the frame time
// written between frames) is refused while others are held, and its owner goes on with its own
// sums; with none held, any frame time is taken, and the next pass wakes it if it differs.
TEST_F(WorldClocksTest, AClockForAnotherFrameTimeThanThoseHeldIsRefused) {
  struct Case {
    const char* label;
    float delta;
    bool othersHeld;
    bool taken;
  };
  const Case cases[] = {
      {"the same frame time", platform.step(), true, true},
      {"another frame time", platform.step() * 1.5f, true, false},
      {"another frame time, none held", platform.step() * 1.5f, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Walk w;
    if (!c.othersHeld) w.sleeper->sleepy = false;
    Ticker* late = Walk::Twin();
    Ticker* lateTwin = Walk::Twin();
    platform.RunFrames(10);
    ASSERT_EQ(w.sleeper->sleeping(), c.othersHeld);
    world.time().deltaTime = c.delta;
    EXPECT_EQ(late->TrySleep(), c.taken);
    EXPECT_EQ(world.heldClockCount(), (c.othersHeld ? 1 : 0) + (c.taken ? 1 : 0));
    for (int frame = 0; frame < 40; ++frame) {
      platform.Step();
      SCOPED_TRACE(frame);
      w.ExpectSame();
      ASSERT_EQ(late->now(), lateTwin->time);
      ASSERT_EQ(late->wraps, lateTwin->wraps);
    }
    EXPECT_GT(lateTwin->wraps, 0);
    w.Destroy();
    Destroy(late->gameObject());
    Destroy(lateTwin->gameObject());
    platform.Step();
  }
}
