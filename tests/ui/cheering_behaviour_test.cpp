/*
 * Watches a spectator jump, sway, land and wait for the next jump, with height and sway scaled by
 * an intensity of at most 1. A jump runs as a coroutine, and its end schedules DoACheer, so the
 * tests take a pending DoACheer as the sign of a landing. Equal jump limits make the height
 * predictable.
 */
#include "ui/cheering_behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class CheeringBehaviourTest : public test_support::HeadlessGameTest {
 protected:
  CheeringBehaviourTest() : HeadlessGameTest({.step = 0.1f, .seed = 11}) {}

  CheeringBehaviour* Spectator(float minJump, float maxJump, float intensity = 1.f) {
    engine::GameObject* go = engine::CreateGameObject("Kid");
    go->transform()->SetLocalPosition({1, 0, 0});
    go->SetActive(false);
    auto* cheer = go->AddComponent<CheeringBehaviour>();
    cheer->minJump = minJump;
    cheer->maxJump = maxJump;
    // Has to come before activation, because the first jump already uses the intensity.
    cheer->SetIntensity(intensity);
    go->SetActive(true);  // cheers at once
    return cheer;
  }
};

}  // namespace

TEST_F(CheeringBehaviourTest, TheHighestJumpLastsTheSpeedFactorEachWay) {
  CheeringBehaviour* cheer = Spectator(3.f, 3.f);
  EXPECT_FLOAT_EQ(cheer->duration, 1.2f);
  EXPECT_EQ(cheer->jumpTo, engine::Vector3(1, 3, 0));
  float top = 0.f, topAt = 0.f;
  // The condition also records the highest point as the frames go by. Its 40 frames of 0.1 s allow
  // 4 s for a jump of 2.4 s, and the tolerances below are about one frame for the top and two for
  // the landing.
  ASSERT_TRUE(platform.RunUntil(
      [&] {
        if (cheer->transform()->localPosition().y > top) {
          top = cheer->transform()->localPosition().y;
          topAt = engine::Time::time();
        }
        return cheer->IsInvoking("DoACheer");
      },
      40));
  EXPECT_FLOAT_EQ(top, 3.f);
  EXPECT_NEAR(topAt, 1.2f, 0.11f);                 // up in 1.2 s
  EXPECT_NEAR(engine::Time::time(), 2.4f, 0.21f);  // and down in as long
  EXPECT_NEAR(cheer->transform()->localPosition().y, 0.f, 1e-4f);
  EXPECT_NEAR(cheer->transform()->localPosition().x, 1.f, 1e-4f);  // the sway has gone again
}

TEST_F(CheeringBehaviourTest, ASmallJumpNeverLastsLessThanTheShortestHalfJump) {
  CheeringBehaviour* cheer = Spectator(0.3f, 0.3f);
  // Raised after activation, so 0.3 is now a tenth of the upper limit. The next jump's duration
  // then rests at the floor of 0.3 s.
  cheer->maxJump = 3.f;
  cheer->DoACheer();
  EXPECT_FLOAT_EQ(cheer->duration, 0.3f);
}

TEST_F(CheeringBehaviourTest, IntensityScalesHeightAndSwayAndFullIntensityRestoresThem) {
  CheeringBehaviour* cheer = Spectator(2.f, 2.f, 0.1f);
  EXPECT_NEAR(cheer->jumpTo.y, 0.2f, 1e-5f);
  float widest = 0.f;
  // 12 frames are 1.2 s, the whole way up. The widest sway in that time is 0.2 * 0.1 = 0.02.
  for (int i = 0; i < 12; ++i) {
    platform.RunFrames(1);
    widest = std::max(widest, std::fabs(cheer->displacement));
  }
  EXPECT_NEAR(widest, 0.02f, 1e-5f);
  EXPECT_FLOAT_EQ(cheer->maxDisplacement, 0.2f);  // the editor value stays

  cheer->SetIntensity(1.f);
  // The jump under way has to end first, or two coroutines would move the same spectator.
  cheer->StopAllCoroutines();
  cheer->DoACheer();
  EXPECT_NEAR(cheer->jumpTo.y, 2.f, 1e-5f);
  widest = 0.f;
  for (int i = 0; i < 12; ++i) {
    platform.RunFrames(1);
    widest = std::max(widest, std::fabs(cheer->displacement));
  }
  EXPECT_NEAR(widest, 0.2f, 1e-5f);
  cheer->SetIntensity(1.5f);
  EXPECT_EQ(cheer->Intensity(), 1.f);
}

TEST_F(CheeringBehaviourTest, ADisabledSpectatorStopsCheering) {
  CheeringBehaviour* cheer = Spectator(1.f, 3.f);
  // Waits for the pause between jumps, so that disabling has a pending DoACheer to cancel. The 2 s
  // that follow must not move the spectator.
  platform.RunUntil([&] { return cheer->IsInvoking("DoACheer"); }, 40);
  cheer->SetEnabled(false);
  EXPECT_FALSE(cheer->IsInvoking());
  const engine::Vector3 at = cheer->transform()->localPosition();
  platform.RunFrames(20);
  EXPECT_EQ(cheer->transform()->localPosition(), at);
}

TEST_F(CheeringBehaviourTest, RandomInvertIsOneOrMinusOne) {
  CheeringBehaviour* cheer = Spectator(1.f, 1.f);
  int plus = 0, minus = 0;
  for (int i = 0; i < 200; ++i) (cheer->RandomInvert() == 1 ? plus : minus)++;
  EXPECT_EQ(plus + minus, 200);
  EXPECT_GT(plus, 0);
  EXPECT_GT(minus, 0);
}
