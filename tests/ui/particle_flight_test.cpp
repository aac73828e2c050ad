#include "ui/particle_flight.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "tests/support/headless_game.h"
#include "ui/coins_particle_to_corner.h"

namespace {

// Shows whether the frame walk passes the burst by.
class WatchedBurst : public CoinsParticleToCorner {
 public:
  bool Resting() const { return updateQuiet(); }
};

class ParticleFlightTest : public test_support::HeadlessGameTest {
 protected:
  ParticleFlightTest() : HeadlessGameTest({.step = 0.25f}) {
    engine::GameObject* cam = engine::CreateGameObject("AboveCamera");
    cam->SetTag("AboveCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographic = true;
  }
  WatchedBurst* Make(bool triggered) {
    engine::GameObject* go = engine::CreateGameObject("Coins");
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

  idle->RequestDebugBurst();
  EXPECT_FALSE(idle->Resting());
  platform.RunFrames(1);
  EXPECT_TRUE(idle->particleSystem->isPlaying());
  EXPECT_FALSE(idle->debugTrigger);
  platform.RunFrames(1);
  EXPECT_TRUE(idle->Resting());
}
