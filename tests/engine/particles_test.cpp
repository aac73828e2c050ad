#include "engine/particles.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

TEST(ParticleSystem, PlaysPausesStopsAndEndsAfterOneCycle) {
  engine::World world;
  engine::HeadlessPlatform platform(world, 0.25f);
  auto* ps = engine::CreateGameObject("Burst")->AddComponent<engine::ParticleSystem>();
  ps->duration = 1.f;
  EXPECT_TRUE(ps->isStopped());
  ps->Play();
  platform.RunFrames(2);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  ps->Pause();
  platform.RunFrames(4);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FLOAT_EQ(ps->time(), 0.5f);
  ps->Play();  // resumes where it was
  platform.RunFrames(2);
  EXPECT_FALSE(ps->isPlaying());  // one cycle done
  EXPECT_TRUE(ps->isStopped());

  ps->loop = true;
  ps->simulationSpeed = 2.f;
  ps->Play();
  platform.RunFrames(6);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->time(), 0.f);
}
