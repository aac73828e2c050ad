/*
 * Exercises a coin burst that waits out a delay, flies to a goal and scales, in a headless world
 * stepped by 0.25 s. Make builds each burst beside a camera whose tag matches the burst's
 * cameraTag; the tests then start it through debugTrigger, RequestDebugBurst or Burst and run
 * frames. Results are read from the transform and the particle system, while Resting shows whether
 * the update has gone quiet.
 */
#include "ui/particle_flight.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "tests/support/headless_game.h"
#include "tests/support/heap_allocations.h"
#include "ui/coins_particle_to_corner.h"

namespace {

// Shows whether the frame walk passes the burst by.
class WatchedBurst : public CoinsParticleToCorner {
 public:
  bool Resting() const { return updateQuiet(); }
};

class ParticleFlightTest : public test_support::HeadlessGameTest {
 protected:
  // Delays and durations in these tests are multiples of 0.25 s, which adds up exactly in binary,
  // so a stage ends on a frame.
  ParticleFlightTest() : HeadlessGameTest({.step = 0.25f}) {
    engine::GameObject* cam = engine::CreateGameObject("AboveCamera");
    cam->SetTag("AboveCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographic = true;
  }
  WatchedBurst* Make(bool triggered) {
    engine::GameObject* go = engine::CreateGameObject("Coins");
    // Kept inactive until the fields are set, so that activation already finds cameraTag and
    // debugTrigger in place.
    go->SetActive(false);
    go->AddComponent<engine::ParticleSystem>();
    auto* burst = go->AddComponent<WatchedBurst>();
    burst->cameraTag = "AboveCamera";
    burst->debugTrigger = triggered;
    go->SetActive(true);
    return burst;
  }
};

}  // namespace

TEST_F(ParticleFlightTest, TheDebugTriggerFiresOnceAndARequestWakesTheRestingUpdate) {
  WatchedBurst* fromEditor = Make(true);
  WatchedBurst* idle = Make(false);
  platform.RunFrames(1);
  EXPECT_TRUE(fromEditor->particleSystem->isPlaying());
  EXPECT_FALSE(fromEditor->debugTrigger);
  EXPECT_FALSE(idle->particleSystem->isPlaying());
  platform.RunFrames(1);
  EXPECT_TRUE(fromEditor->Resting());
  EXPECT_TRUE(idle->Resting());

  // The request must end the rest at once, before a frame runs; otherwise the walk would pass the
  // burst by and never fire it.
  idle->RequestDebugBurst();
  EXPECT_FALSE(idle->Resting());
  platform.RunFrames(1);
  EXPECT_TRUE(idle->particleSystem->isPlaying());
  EXPECT_FALSE(idle->debugTrigger);
  platform.RunFrames(1);
  EXPECT_TRUE(idle->Resting());
}

TEST_F(ParticleFlightTest, ABurstWaitsItsDelayThenFliesAndScalesAndABurstInFlightStartsOver) {
  WatchedBurst* burst = Make(false);
  burst->moveDelay = 0.5f;
  burst->duration = 1.f;
  burst->scale = 0.5f;
  const engine::Vector3 start{1.f, 1.f, 0.f};
  burst->Burst(start);
  EXPECT_TRUE(burst->particleSystem->isPlaying());
  platform.RunSeconds(0.25f);
  EXPECT_EQ(burst->transform()->position(), start);  // still waiting out the delay
  // 2.25 s have now passed, beyond the 0.5 s delay plus the 1 s flight, so this position is the
  // goal.
  platform.RunSeconds(2.f);
  const engine::Vector3 goal = burst->transform()->position();
  EXPECT_NE(goal, start);
  EXPECT_EQ(burst->transform()->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FALSE(burst->particleSystem->isPlaying());  // no loop: the flight's end stops it

  burst->Burst();
  // The delay takes 0.5 s of this second, which leaves 0.5 s of the 1 s flight.
  platform.RunSeconds(1.f);  // half way
  const engine::Vector3 halfWay = burst->transform()->position();
  EXPECT_NE(halfWay, start);
  EXPECT_NE(halfWay, goal);
  burst->Burst();  // starts over from its start, the earlier flight given up
  // Position and scale go back inside Burst itself, with no frame in between.
  EXPECT_EQ(burst->transform()->position(), start);
  EXPECT_EQ(burst->transform()->localScale(), engine::Vector3::one());
  platform.RunSeconds(0.25f);
  EXPECT_EQ(burst->transform()->position(), start);
  platform.RunSeconds(2.f);
  EXPECT_EQ(burst->transform()->position(), goal);
  EXPECT_EQ(burst->transform()->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));
}

TEST_F(ParticleFlightTest, RepeatedBurstsAndFlightsMakeNoHeapAllocation) {
  if (!test_support::HeapAllocations::Available())
    GTEST_SKIP() << "counts only in the sanitizer build";
  WatchedBurst* burst = Make(false);
  burst->moveDelay = 0.25f;
  burst->duration = 0.5f;
  auto flight = [&] {
    // 0.25 s of delay and 0.25 s of the 0.5 s flight, so the next Burst interrupts midway; the
    // full second after it covers the remaining 0.75 s run.
    burst->Burst({1.f, 1.f, 0.f});
    platform.RunSeconds(0.5f);
    burst->Burst();  // one given up in flight
    platform.RunSeconds(1.f);
  };
  flight();  // the first flight finds the camera and makes the routines' kept storage
  EXPECT_EQ(test_support::HeapAllocations::During([&] {
              for (int i = 0; i < 5; ++i) flight();
            }),
            0u);
  EXPECT_EQ(burst->transform()->localScale(), engine::Vector3::one());  // scale 1 by default
}
