/*
 * Follows an effect that plays its particles in single runs with random waits between them. Adding
 * it to a looping, playing system stops that system, turns looping off and schedules the first
 * Play, and the end of a run schedules the next. The `playing` flag separates a run from a wait.
 */
#include "ui/audience_effects.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/particles.h"
#include "tests/support/headless_game.h"

namespace {

class AudienceEffectsTest : public test_support::HeadlessGameTest {
 protected:
  AudienceEffectsTest() : HeadlessGameTest({.step = 0.25f, .seed = 5}) {
    engine::GameObject* go = engine::CreateGameObject("Fx");
    particles = go->AddComponent<engine::ParticleSystem>();
    particles->loop = true;
    particles->duration = 1.f;
    particles->Play();
    effect = go->AddComponent<AudienceEffects>();
  }
  engine::ParticleSystem* particles = nullptr;
  AudienceEffects* effect = nullptr;
};

}  // namespace

TEST_F(AudienceEffectsTest, PlaysOnceAfterARandomWaitAndAgainAfterEachRun) {
  EXPECT_TRUE(particles->isStopped());
  EXPECT_FALSE(particles->loop);
  EXPECT_TRUE(effect->IsInvoking("Play"));
  // 11 frames of 0.25 s make 2.75 s, the longest wait of 2.5 s plus one frame.
  ASSERT_TRUE(platform.RunUntil([&] { return particles->isPlaying(); }, 11));
  EXPECT_GE(engine::Time::time(), 1.f);
  EXPECT_LE(engine::Time::time(), 2.5f + 0.25f);
  EXPECT_TRUE(effect->playing);
  ASSERT_TRUE(platform.RunUntil([&] { return effect->IsInvoking("Play"); }, 8));
  EXPECT_FALSE(effect->playing);
  EXPECT_TRUE(platform.RunUntil([&] { return particles->isPlaying(); }, 11));
}

TEST_F(AudienceEffectsTest, AfterADisableOnlyAnEffectThatWasPlayingGoesOn) {
  effect->SetEnabled(false);  // while waiting for its first play
  EXPECT_FALSE(effect->IsInvoking());
  effect->SetEnabled(true);
  // These 5 s are twice the longest wait, so a Play scheduled again on enabling would have shown
  // up.
  platform.RunFrames(20);
  EXPECT_TRUE(particles->isStopped());

  effect->Play();
  effect->SetEnabled(false);  // while playing: the particles stop, the flag stays
  EXPECT_TRUE(particles->isStopped());
  effect->SetEnabled(true);
  // The flag is still set but the particles have stopped, so this frame takes the run as finished
  // and schedules the next.
  platform.RunFrames(1);
  EXPECT_FALSE(effect->playing);
  EXPECT_TRUE(effect->IsInvoking("Play"));
}
