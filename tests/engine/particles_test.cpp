#include "engine/particles.h"

#include <gtest/gtest.h>

#include <utility>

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

namespace {

// Calls Play on a system from its place in the walk, once.
class Starter : public engine::Component {
 public:
  engine::ParticleSystem* target = nullptr;

 private:
  void Update() override {
    if (target) std::exchange(target, nullptr)->Play();
  }
};

}  // namespace

// Stopped and paused systems are passed by in the frame walk; a Play, wherever it comes from,
// counts from the frame a walked system would have counted it.
TEST(ParticleSystem, APlayReachesASystemThatWasPassedByInItsPlace) {
  engine::World world;
  engine::HeadlessPlatform platform(world, 0.25f);
  auto* before = engine::CreateGameObject("Before")->AddComponent<Starter>();
  auto* ps = engine::CreateGameObject("Burst")->AddComponent<engine::ParticleSystem>();
  auto* after = engine::CreateGameObject("After")->AddComponent<Starter>();
  ps->duration = 2.f;
  platform.RunFrames(2);
  EXPECT_EQ(ps->time(), 0.f);

  before->target = ps;  // played before its Update: that Update counts
  platform.Step();
  EXPECT_EQ(ps->time(), 0.25f);
  ps->Pause();
  platform.RunFrames(3);
  EXPECT_EQ(ps->time(), 0.25f);
  after->target = ps;  // resumed after its Update: counted from the next frame
  platform.Step();
  EXPECT_EQ(ps->time(), 0.25f);
  platform.Step();
  EXPECT_EQ(ps->time(), 0.5f);
  platform.RunFrames(6);  // the cycle ends
  EXPECT_TRUE(ps->isStopped());
  platform.RunFrames(2);

  // Played while disabled: it runs once enabled again.
  ps->SetEnabled(false);
  ps->Play();
  platform.Step();
  EXPECT_EQ(ps->time(), 0.f);
  ps->SetEnabled(true);
  platform.Step();
  EXPECT_EQ(ps->time(), 0.25f);
  ps->Stop();
  platform.Step();
  EXPECT_EQ(ps->time(), 0.f);
  ps->Play();
  platform.Step();
  EXPECT_EQ(ps->time(), 0.25f);
}
