/*
 * Checks coin bursts that start at a position, wait 1.5 s, fly for 1.5 s to a goal and then stop
 * their particles. One kind flies to a corner of the screen; the other flies to the point where a
 * second camera sees a target object. Bursts find their cameras by tag, so each test creates the
 * tagged cameras first and then calls Burst() and advances the clock. The last test covers the
 * manager that starts both kinds and switches the overlay camera on for bursts from the scene.
 */
#include "core/coins_particle_manager.h"

#include <gtest/gtest.h>

#include "core/game_object_extensions.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "tests/support/headless_game.h"
#include "ui/coins_particle_to_corner.h"
#include "ui/particles_to_target.h"

namespace {

class CoinBurstTest : public test_support::HeadlessGameTest {
 protected:
  // Quarter-second frames are exact in binary, so run times such as 1.5 s and 1.75 s add up
  // without rounding. The screen size fixes the corner goal computed below.
  CoinBurstTest() : HeadlessGameTest({.step = 0.25f}) { engine::Screen::SetSize(1000, 500); }

  // The tag is what bursts search for; the object's name merely repeats it.
  engine::Camera* MakeCamera(const std::string& tag, engine::Vector3 at) {
    engine::GameObject* go = engine::CreateGameObject(tag);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    return cam;
  }
  template <class T>
  T* MakeBurst(const std::string& name, engine::Vector3 at) {
    engine::GameObject* go = engine::CreateGameObject(name);
    // The position is set before the object becomes active, because a burst without an argument
    // returns to the place where it was created.
    go->transform()->SetPosition(at);
    go->SetActive(false);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    // Looping particles do not run out by themselves, so isPlaying() turning false means that the
    // burst stopped them.
    particles->loop = true;
    T* burst = go->AddComponent<T>();
    go->SetActive(true);
    return burst;
  }
  // Positions come out of float interpolation and camera conversions, so they are compared to
  // within a thousandth of a unit.
  static bool Near(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-3f; }
};

}  // namespace

TEST_F(CoinBurstTest, CornerBurstFliesIntoTheTopRightCorner) {
  engine::Camera* cam = MakeCamera("AboveCamera", {0, 0, -10});
  auto* burst = MakeBurst<CoinsParticleToCorner>("Coins", {1, 2, 0});
  burst->cameraTag = "AboveCamera";
  burst->xOffset = 100;
  burst->yOffset = 50;
  burst->scale = 0.5f;
  // Moves the object away, so that Burst() has to bring it back to {1, 2, 0} by itself.
  burst->transform()->SetPosition({7, 7, 0});
  burst->Burst();
  engine::ParticleSystem* particles = burst->particleSystem.get();
  EXPECT_TRUE(particles->isPlaying());
  EXPECT_TRUE(Near(burst->transform()->position(), {1, 2, 0}));  // back where it was created
  EXPECT_EQ(burst->transform()->localScale(), engine::Vector3::one());
  // The corner less the offsets: 1000 - 100 = 900 across and 500 - 50 = 450 up.
  engine::Vector3 goal =
      GameObjectExtensions::GetScreenToWorldPosition(burst->gameObject(), cam, {900.f, 450.f});
  // At 1.5 s the delay has only just run out, so the burst is still at its start.
  platform.RunSeconds(1.5f);
  EXPECT_TRUE(Near(burst->transform()->position(), {1, 2, 0}));
  // Now at 3.25 s, one frame past the end of the flight at 3 s.
  platform.RunSeconds(1.75f);
  EXPECT_TRUE(Near(burst->transform()->position(), goal));
  EXPECT_TRUE(Near(burst->transform()->localScale(), {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(particles->isPlaying());

  burst->Burst({3, 3, 0});  // a new burst starts over from the given position
  EXPECT_TRUE(Near(burst->transform()->position(), {3, 3, 0}));
  EXPECT_TRUE(particles->isPlaying());
}

TEST_F(CoinBurstTest, LoopingBurstsRestartAfterTheirInterval) {
  MakeCamera("AboveCamera", {0, 0, -10});
  auto* burst = MakeBurst<CoinsParticleToCorner>("Coins", {0, 0, 0});
  burst->cameraTag = "AboveCamera";
  burst->loop = true;
  burst->loopInterval = 2.f;
  burst->stopOnLoop = true;
  burst->Burst();
  platform.RunSeconds(3.f);  // the flight ends 1.5 s after its 1.5 s delay
  EXPECT_FALSE(burst->particleSystem->isPlaying());
  EXPECT_TRUE(burst->IsInvoking("MoveParticle"));
  // At 4.75 s, one frame before the restart is due at 5 s, the particles are still stopped.
  platform.RunSeconds(1.75f);
  EXPECT_FALSE(burst->particleSystem->isPlaying());
  platform.RunSeconds(0.25f);  // 2 s after the end of the flight
  EXPECT_TRUE(burst->particleSystem->isPlaying());
  EXPECT_TRUE(Near(burst->transform()->position(), {0, 0, 0}));
}

TEST_F(CoinBurstTest, ANewBurstCancelsThePendingLoopRestart) {
  MakeCamera("AboveCamera", {0, 0, -10});
  auto* corner = MakeBurst<CoinsParticleToCorner>("Corner", {0, 0, 0});
  auto* target = MakeBurst<ParticlesToTarget>("Target", {0, 0, 0});
  engine::GameObject* goal = engine::CreateGameObject("Goal");
  goal->transform()->SetPosition({4, 0, 0});
  target->target = engine::Ref<engine::GameObject>(goal);
  target->targetCameraTag = "AboveCamera";
  // The casts give the braced list a single element type, which the loop needs in order to deduce
  // it.
  for (ParticleFlight* burst :
       {static_cast<ParticleFlight*>(corner), static_cast<ParticleFlight*>(target)}) {
    burst->cameraTag = "AboveCamera";
    burst->loop = true;
    burst->loopInterval = 2.f;
    burst->Burst();
  }
  platform.RunSeconds(3.f);  // both flights are over; their restarts are due at 5 s
  // The two kinds schedule their restart under different names, so the cancelling has to be
  // checked for each.
  ASSERT_TRUE(corner->IsInvoking("MoveParticle"));
  ASSERT_TRUE(target->IsInvoking("MoveObject"));
  corner->Burst({1, 0, 0});
  target->Burst({1, 0, 0});
  EXPECT_FALSE(corner->IsInvoking("MoveParticle"));
  EXPECT_FALSE(target->IsInvoking("MoveObject"));
  // At 5.25 s the new flights are halfway, not thrown back to their start by the old restart.
  platform.RunSeconds(2.25f);
  // The new flights began at 3 s, so 2.25 s later they are 0.75 s into their 1.5 s of movement. A
  // restart at 5 s would have left both waiting at their start, below 1.5.
  EXPECT_GT(corner->transform()->position().x, 1.5f);
  EXPECT_GT(target->transform()->position().x, 1.5f);
}

TEST_F(CoinBurstTest, MissingCamerasAreNamedAndNothingBursts) {
  auto* corner = MakeBurst<CoinsParticleToCorner>("Corner", {0, 0, 0});
  corner->cameraTag = "Nowhere";
  corner->Burst();
  EXPECT_TRUE(log->Contains("Camera with tag Nowhere not found"));
  EXPECT_FALSE(corner->particleSystem->isPlaying());

  // The burst's own camera exists this time, so the failure comes from the target's camera alone,
  // and even then the particles must not start.
  MakeCamera("AboveCamera", {0, 0, -10});
  auto* target = MakeBurst<ParticlesToTarget>("Target", {0, 0, 0});
  target->cameraTag = "AboveCamera";
  target->targetCameraTag = "MainCamera";
  target->Burst({1, 1, 0});
  EXPECT_TRUE(log->Contains("Camera with tag MainCamera not found"));
  EXPECT_FALSE(target->particleSystem->isPlaying());
}

TEST_F(CoinBurstTest, TargetBurstFliesToWhereTheOtherCameraSeesTheTarget) {
  engine::Camera* above = MakeCamera("AboveCamera", {0, 0, -10});
  // The purse lies 2 right of and 1 above this camera's centre. The overlay camera is set up alike
  // but centred on x 0, so it shows the same screen point at x 2, y 1. That is the goal, not the
  // purse's own position.
  engine::Camera* main = MakeCamera("MainCamera", {50, 0, -10});
  engine::GameObject* purse = engine::CreateGameObject("Purse");
  purse->transform()->SetPosition({52, 1, 0});
  auto* burst = MakeBurst<ParticlesToTarget>("Coins", {0, 0, 0});
  burst->cameraTag = "AboveCamera";
  burst->targetCameraTag = "MainCamera";
  burst->target = purse;
  burst->Burst({-1, -1, 0});
  EXPECT_TRUE(burst->particleSystem->isPlaying());
  engine::Vector3 seen = main->WorldToScreenPoint({52, 1, 0});
  engine::Vector3 goal =
      GameObjectExtensions::GetScreenToWorldPosition(burst->gameObject(), above, {seen.x, seen.y});
  platform.RunSeconds(3.25f);
  EXPECT_TRUE(Near(burst->transform()->position(), goal));
  EXPECT_FALSE(burst->particleSystem->isPlaying());
}

TEST_F(CoinBurstTest, TheOverlayCameraIsOnOnlyAroundSceneBursts) {
  engine::Camera* above = MakeCamera("AboveCamera", {0, 0, -10});
  engine::Camera* main = MakeCamera("MainCamera", {0, 0, -10});
  auto* fromScene = MakeBurst<ParticlesToTarget>("FromScene", {0, 0, 0});
  fromScene->cameraTag = "AboveCamera";
  fromScene->targetCameraTag = "MainCamera";
  fromScene->target = engine::CreateGameObject("Purse");
  auto* toCorner = MakeBurst<CoinsParticleToCorner>("ToCorner", {0, 0, 0});
  toCorner->cameraTag = "AboveCamera";

  engine::GameObject* go = engine::CreateGameObject("CoinsParticleManager");
  go->SetActive(false);
  auto* manager = go->AddComponent<CoinsParticleManager>();
  manager->coinsFromTransform = fromScene;
  manager->coinsOnCorner = toCorner;
  go->SetActive(true);
  // Becoming active is enough for the manager to switch the overlay camera off.
  EXPECT_FALSE(above->enabled());

  manager->BurstCoinsOnCorner();
  EXPECT_FALSE(above->enabled());
  // The burst starts although its camera is disabled, so the lookup by tag still finds it.
  EXPECT_TRUE(toCorner->particleSystem->isPlaying());

  manager->BurstCoinsFromPosition(main, {2, 1, 0});
  EXPECT_TRUE(above->enabled());
  EXPECT_TRUE(fromScene->particleSystem->isPlaying());
  EXPECT_TRUE(Near(fromScene->transform()->position(), {2, 1, 0}));
  platform.RunSeconds(3.f);
  // A second burst at 3 s does not postpone the switch-off: the camera is still on at 4.75 s and
  // off at 5.25 s.
  manager->BurstCoinsFromPosition(main, {2, 1, 0});
  platform.RunSeconds(1.75f);
  EXPECT_TRUE(above->enabled());
  platform.RunSeconds(0.5f);  // 5 s after the first burst
  EXPECT_FALSE(above->enabled());

  // Without a camera to look through nothing bursts, and the overlay camera stays off.
  platform.RunSeconds(5.f);
  // A null camera is reported in the log and leaves the overlay camera alone.
  manager->BurstCoinsFromPosition(nullptr, {2, 1, 0});
  EXPECT_TRUE(log->Contains("CoinsParticleManager: No camera to burst coins from."));
  EXPECT_FALSE(above->enabled());
}
