/*
 * Checks the helpers that run interpolations and delayed calls as coroutines on a component. An
 * interpolation calls back at once, then at each frame end until it delivers its end value with
 * the finished flag set, while a delayed call always waits for a later frame. Both depend on the
 * component that carries them and end silently when it is stopped, deactivated or destroyed. The
 * fixture records time, value and flag of each callback, so whole sequences can be compared.
 */
#include "core/monobehaviours_extensions.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

// Runs a job once, inside its next Update.
class Runner : public engine::Component {
 public:
  std::function<void()> job;
  void Update() override {
    // The job is taken out of the field before it runs, so it runs once, and a job may set a new
    // one for the next Update.
    if (job) std::exchange(job, nullptr)();
  }
};

struct Call {
  float time;
  float value;
  bool finished;
  // Floats are compared exactly here, which works because the quarter-second steps and the values
  // used add up without rounding.
  bool operator==(const Call&) const = default;
};

class MonobehavioursExtensionsTest : public test_support::HeadlessGameTest {
 protected:
  // Quarter seconds keep the times exact.
  MonobehavioursExtensionsTest() : HeadlessGameTest({.step = 0.25f}) {}
  Runner* runner = engine::CreateGameObject("Runner")->AddComponent<Runner>();
  std::vector<Call> calls;

  MonobehavioursExtensions::FloatCallback Record() {
    // The callback writes into the fixture's own list, so interpolations started with it share one
    // record.
    return [this](float v, bool done) { calls.push_back({engine::Time::time(), v, done}); };
  }
};

}  // namespace

TEST_F(MonobehavioursExtensionsTest, StepsNowAtEveryFrameEndAndEndsExactlyOnTo) {
  // Nineteen frames reach 4.75 s, so the job runs in the next frame, at exactly 5 s.
  platform.RunFrames(19);
  runner->job = [this] {
    ASSERT_EQ(engine::Time::time(), 5.f);
    MonobehavioursExtensions::Interpolate(runner, 1.f, Record(), 0.f, 10.f, Interpolator::Linear);
    ASSERT_EQ(calls.size(), 1u);  // the first step runs inside the call
  };
  platform.RunFrames(8);
  // Time 5 appears twice: once from inside the call and once from the end of that same frame.
  // After that each frame adds a quarter of 10. The eight frames run past 6 s, so a callback after
  // the finished one would show up as an extra entry.
  const std::vector<Call> expected = {{5.f, 0.f, false},    {5.f, 0.f, false},
                                      {5.25f, 2.5f, false}, {5.5f, 5.f, false},
                                      {5.75f, 7.5f, false}, {6.f, 10.f, true}};
  EXPECT_EQ(calls, expected);
}

TEST_F(MonobehavioursExtensionsTest, ZeroDurationEndsInsideTheCall) {
  MonobehavioursExtensions::Interpolate(runner, 0.f, Record(), 1.f, 3.f, Interpolator::Smooth);
  // There is no separate first step with the start value; the only callback is the finished one.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value, 3.f);
  EXPECT_TRUE(calls[0].finished);
  platform.RunFrames(3);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(MonobehavioursExtensionsTest, FollowsTheTimeScale) {
  MonobehavioursExtensions::Interpolate(runner, 1.f, Record(), 0.f, 1.f, Interpolator::Linear);
  platform.RunFrames(1);  // progress 0.25
  engine::Time::SetTimeScale(0.f);
  calls.clear();
  platform.RunFrames(10);
  // With time frozen the callbacks go on every frame and repeat the same value, so a receiver must
  // cope with repeats.
  ASSERT_EQ(calls.size(), 10u);
  for (const Call& c : calls) {
    EXPECT_EQ(c.value, 0.25f);
    EXPECT_FALSE(c.finished);
  }
  engine::Time::SetTimeScale(1.f);
  platform.RunFrames(3);
  ASSERT_FALSE(calls.empty());
  // Three more quarter steps complete the second. The ten frozen frames added nothing to the
  // clock, which therefore reads 1.
  EXPECT_EQ(calls.back(), (Call{1.f, 1.f, true}));
}

TEST_F(MonobehavioursExtensionsTest, EasedFormClampsOvershootToTheEndPoints) {
  std::vector<float> values;
  MonobehavioursExtensions::Interpolate(
      runner, 1.f, [&](float v, bool) { values.push_back(v); }, 2.f, 12.f,
      Easings::Functions::BackEaseIn);
  MonobehavioursExtensions::Interpolate(
      runner, 1.f, [&](engine::Vector2 v, bool) { values.push_back(v.x); },
      engine::Vector2{2.f, 0.f}, engine::Vector2{12.f, 0.f}, Easings::Functions::BackEaseOut);
  platform.RunFrames(2);  // both at progress 0.5: BackEaseIn -0.375, BackEaseOut 1.375
  ASSERT_GE(values.size(), 2u);
  // Unclamped, the first would give 2 + 10 * -0.375 = -1.75 and the second 2 + 10 * 1.375 = 15.75.
  // They are held at 2 and 12, the ends of the range. The last two entries are in the order the
  // interpolations were started.
  EXPECT_EQ(values[values.size() - 2], 2.f);
  EXPECT_EQ(values.back(), 12.f);
  // The bare easing function does overshoot, so the limit is applied by the interpolation and not
  // by the curve.
  EXPECT_NEAR(Easings::Interpolate(0.5f, Easings::Functions::BackEaseIn), -0.375f, 1e-6f);
}

TEST_F(MonobehavioursExtensionsTest, TwoInterpolationsRunSideBySide) {
  int a = 0, b = 0;
  MonobehavioursExtensions::Interpolate(
      runner, 0.5f, [&](engine::Vector3, bool done) { a += done ? 100 : 1; }, engine::Vector3{},
      engine::Vector3{1, 1, 1}, Interpolator::Sin);
  MonobehavioursExtensions::Interpolate(
      runner, 0.5f, [&](engine::Vector3, bool done) { b += done ? 100 : 1; }, engine::Vector3{},
      engine::Vector3{1, 1, 1}, Easings::Functions::CubicEaseIn);
  // The four frames last twice as long as the interpolations, so a callback after the end would
  // raise the sums above 102.
  platform.RunFrames(4);
  EXPECT_EQ(a, 102);  // now, at 0.25, then done at 0.5
  EXPECT_EQ(b, 102);
}

TEST_F(MonobehavioursExtensionsTest, StopsWithoutAFinalCallback) {
  struct Way {
    const char* name;
    std::function<void(Runner*)> stop;
  };
  const Way ways[] = {
      {"routines stopped", [](Runner* r) { r->StopAllCoroutines(); }},
      {"deactivated", [](Runner* r) { r->gameObject()->SetActive(false); }},
      {"destroyed", [](Runner* r) { engine::Destroy(r->gameObject()); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Every way gets a new runner, because the earlier ones are left stopped, inactive or
    // destroyed.
    Runner* r = engine::CreateGameObject(way.name)->AddComponent<Runner>();
    calls.clear();
    int delayed = 0;
    MonobehavioursExtensions::Interpolate(r, 1.f, Record(), 0.f, 1.f, Interpolator::Linear);
    MonobehavioursExtensions::PlayDelayed(
        r, [&] { ++delayed; }, 1.f);
    platform.RunFrames(1);
    way.stop(r);
    platform.RunFrames(1);  // a destroy is carried out at the end of this frame
    // Counted only after the frame in which the stop takes effect, since a runner being destroyed
    // may still take a step in it.
    size_t seen = calls.size();
    // Eight frames are 2 s, well past the 1 s that both the interpolation and the delayed call
    // would have needed.
    platform.RunFrames(8);
    EXPECT_EQ(calls.size(), seen);
    for (const Call& c : calls) EXPECT_FALSE(c.finished);
    EXPECT_EQ(delayed, 0);
  }
}

TEST_F(MonobehavioursExtensionsTest, DelayedCallRunsOnceAfterItsDelayNeverInsideTheCall) {
  int ran = 0;
  float at = -1;
  MonobehavioursExtensions::PlayDelayed(
      runner, [&] { ++ran; }, 0.f);
  // Even a delay of 0 waits for the next frame, so the caller can finish its own work first.
  EXPECT_EQ(ran, 0);
  platform.RunFrames(1);
  EXPECT_EQ(ran, 1);

  MonobehavioursExtensions::PlayDelayed(
      runner,
      [&] {
        at = engine::Time::time();
        ++ran;
      },
      1.f);
  float start = engine::Time::time();
  platform.RunFrames(10);
  // The delay takes four of the ten frames; the rest show that the call is not repeated.
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(at, start + 1.f);
}

TEST_F(MonobehavioursExtensionsTest, MissingComponentIsReportedAndRunsNothing) {
  engine::ScopedLogCapture log;
  bool called = false;
  auto c = MonobehavioursExtensions::Interpolate(
      nullptr, 1.f, [&](float, bool) { called = true; }, 0.f, 1.f, Interpolator::Linear);
  MonobehavioursExtensions::PlayDelayed(
      nullptr, [&] { called = true; }, 0.f);
  platform.RunFrames(2);
  EXPECT_FALSE(called);
  // A missing component still yields a handle, and that handle can be asked whether it is running.
  EXPECT_FALSE(c.IsRunning());
  EXPECT_TRUE(log->Contains("MonobehavioursExtensions: No component to run the interpolation on"));
  EXPECT_TRUE(log->Contains("MonobehavioursExtensions: No component to run the delayed call on"));
}
