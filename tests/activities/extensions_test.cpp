/*
 * Runs the tween coroutine on a bare component in a headless world and records each value handed
 * to its callback, to check the first value, the rise, the exact end and that the calls then stop.
 */
#include "activities/extensions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {
class Runner : public engine::Component {};
}  // namespace

TEST(Extensions, TweengEasesAndEndsExactlyOnTheLastValue) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  auto* runner = engine::CreateGameObject("Runner")->AddComponent<Runner>();
  std::vector<float> values;
  runner->StartCoroutine(Extensions::Tweeng(
      0.3f, [&](float v) { values.push_back(v); }, 0.2f, 0.4f));
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0], 0.2f);  // first step at once
  platform.RunSeconds(0.5f);
  // At 1/30 s a frame, 0.3 s takes nine steps, so nine values are the least that can have arrived
  // by 0.5 s.
  ASSERT_GE(values.size(), 9u);
  EXPECT_FLOAT_EQ(values.back(), 0.4f);
  // Halfway through, the smoothstep is near its middle.
  EXPECT_NEAR(values[values.size() / 2], 0.3f, 0.03f);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
  const size_t n = values.size();
  platform.RunFrames(3);
  EXPECT_EQ(values.size(), n);  // stopped
}

TEST(Extensions, TweengOfZeroDurationSetsTheEndAtOnce) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  auto* runner = engine::CreateGameObject("Runner")->AddComponent<Runner>();
  std::vector<float> values;
  runner->StartCoroutine(Extensions::Tweeng(
      0.f, [&](float v) { values.push_back(v); }, 1.f, 5.f));
  // The start value 1 is not reported, and 5 arrives inside StartCoroutine, before a frame has
  // run.
  EXPECT_EQ(values, (std::vector<float>{5.f}));
}
