/*
 * Checks the scale animation that Grow and Shrink attach to an object as a component: where it
 * starts, how far it is midway, that it ends exactly, calls back and removes itself. Each test has
 * its own world and runs its frames by hand, so scales can be worked out from elapsed time.
 */
#include "activities/grow_and_shrink.h"

#include <gtest/gtest.h>

#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/time.h"
#include "engine/world.h"

TEST(GrowAndShrink, GrowsToFullSizeThenRemovesItselfAndCallsBackOnce) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  engine::GameObject* go = engine::CreateGameObject("Tab");
  int calls = 0;
  GrowAndShrink::Grow(go, 0.5f, {2.f, 2.f, 2.f}, [&] { ++calls; });
  EXPECT_NEAR(go->transform()->localScale().x, GrowAndShrink::MIN_RATIO, 1e-7f);
  platform.RunUntil([&] { return engine::Time::time() >= 0.25f - 1e-4f; }, 100);
  // At 1/30 s a frame the first time past 0.25 s is frame 8, at 0.267 s. A linear grow to 2 then
  // stands near 1.067, hence the margin of 0.07.
  EXPECT_NEAR(go->transform()->localScale().x, 1.f, 0.07f);
  EXPECT_EQ(calls, 0);
  platform.RunUntil([&] { return calls > 0; }, 100);
  EXPECT_GE(engine::Time::time(), 0.5f - 1e-4f);
  EXPECT_LT(engine::Time::time(), 0.55f);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(2.f, 2.f, 2.f));
  // More frames after the end would show a callback that fires again.
  platform.RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(go->GetComponent<GrowAndShrink>(), nullptr);
}

TEST(GrowAndShrink, ShrinkEndsAtTheSmallestScale) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  engine::GameObject* go = engine::CreateGameObject("Tab");
  bool done = false;
  GrowAndShrink::Shrink(go, 0.3f, engine::Vector3::one(), [&] { done = true; });
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3::one());
  platform.RunSeconds(0.4f);
  EXPECT_TRUE(done);
  EXPECT_NEAR(go->transform()->localScale().x, GrowAndShrink::MIN_RATIO, 1e-7f);
}

TEST(GrowAndShrink, ASecondRequestReusesTheComponentAndItsElapsedTime) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  engine::GameObject* go = engine::CreateGameObject("Tab");
  GrowAndShrink::Grow(go, 0.5f, engine::Vector3::one(), nullptr);
  platform.RunFrames(6);  // 0.2 s into the grow
  GrowAndShrink* running = go->GetComponent<GrowAndShrink>();
  GrowAndShrink::Shrink(go, 0.5f, engine::Vector3::one(), nullptr);
  EXPECT_EQ(go->GetComponent<GrowAndShrink>(), running);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3::one());  // jumps to full size
  platform.RunFrames(1);
  // Elapsed time carries over: 0.2 s plus one frame is 0.233 s of 0.5 s, so the scale is about 1 -
  // 0.467 = 0.533.
  EXPECT_NEAR(go->transform()->localScale().x, 1.f - (0.2f + 1.f / 30.f) / 0.5f, 1e-3f);
  platform.RunSeconds(0.3f);
  EXPECT_EQ(go->GetComponent<GrowAndShrink>(), nullptr);
  EXPECT_NEAR(go->transform()->localScale().x, GrowAndShrink::MIN_RATIO, 1e-7f);
}

TEST(GrowAndShrink, ZeroDurationAndMissingTarget) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  // With no target and no callback the call must simply return.
  GrowAndShrink::Grow(nullptr, 0.5f, engine::Vector3::one(), nullptr);
  engine::GameObject* go = engine::CreateGameObject("Tab");
  int calls = 0;
  GrowAndShrink::Grow(go, 0.f, {3.f, 3.f, 3.f}, [&] { ++calls; });
  platform.RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(go->transform()->localScale(), engine::Vector3(3.f, 3.f, 3.f));
}
