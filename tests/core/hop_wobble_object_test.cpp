/*
 * Drives a hint object through its cycle of waiting, hopping and wobbling, one fixed frame of
 * 0.125 s at a time. The component's three timers show which phase it is in, and the transform
 * shows the resulting movement around the resting place.
 */
#include "core/hop_wobble_object.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class HopWobbleObjectTest : public test_support::HeadlessGameTest {
 protected:
  HopWobbleObjectTest() : HeadlessGameTest({.step = 0.125f, .seed = 7}) {
    go = engine::CreateGameObject("Hint");
    go->transform()->SetLocalPosition({1, 2, 0});
    // The object stays inactive while the component is added and configured, so each test starts
    // the cycle itself by activating it.
    go->SetActive(false);
    hop = go->AddComponent<HopWobbleObject>();
    hop->hopHeight = 2.f;
    hop->minShakeRot = {0, 0, -10};
    hop->maxShakeRot = {0, 0, 10};
  }
  engine::GameObject* go = nullptr;
  HopWobbleObject* hop = nullptr;
};

}  // namespace

TEST_F(HopWobbleObjectTest, WaitsThenHopsAlongItsUpDirectionThenWobblesAndWaitsAgain) {
  go->SetActive(true);
  EXPECT_GE(hop->waitTimer, 0.5f);
  EXPECT_LE(hop->waitTimer, 1.5f);
  // Twenty frames are 2.5 s, enough for the longest wait of 1.5 s.
  ASSERT_TRUE(platform.RunUntil([&] { return hop->hopTimer > 0.f; }, 20));
  EXPECT_EQ(hop->hopTimer, 0.375f);  // the hop takes its first step in the frame the wait ends
  // After 0.125 s of a 0.5 s hop the progress is 0.25, and the sine of a quarter of pi is about
  // 0.7071. With a hop height of 2 the object is that share of 2 above its resting y of 2.
  EXPECT_NEAR(go->transform()->localPosition().y, 2.f + 2.f * 0.70710678f, 1e-4f);
  platform.RunFrames(1);  // 0.25 s into the half-second hop: the top
  EXPECT_NEAR(go->transform()->localPosition().y, 4.f, 1e-4f);
  EXPECT_NEAR(go->transform()->localPosition().x, 1.f, 1e-5f);
  ASSERT_TRUE(platform.RunUntil([&] { return hop->shakeTimer > 0.f; }, 10));
  // The comparison is exact: by the time the wobble starts, the hop has put back the resting
  // position itself, so no error builds up over many hops.
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(1, 2, 0));
  ASSERT_TRUE(platform.RunUntil([&] { return hop->waitTimer > 0.f; }, 10));
  EXPECT_NEAR(go->transform()->localEulerAngles().magnitude(), 0.f, 1e-3f);
  EXPECT_EQ(hop->hopTimer, 0.f);
  EXPECT_EQ(hop->shakeTimer, 0.f);
}

TEST_F(HopWobbleObjectTest, DisablingPutsTheObjectBackWhereItRested) {
  go->SetActive(true);
  // Clearing the wait and triggering the hop by hand skips the random delay.
  hop->waitTimer = 0.f;
  hop->TriggerHop();
  platform.RunFrames(2);
  // The object must really be off the ground here, or the check after disabling would prove
  // nothing.
  ASSERT_GT(go->transform()->localPosition().y, 2.f);
  hop->SetEnabled(false);
  // No frame runs between disabling and this check, so the position is restored within the call.
  EXPECT_EQ(go->transform()->localPosition(), engine::Vector3(1, 2, 0));
  hop->TriggerWobble();
  platform.RunFrames(3);  // a disabled hint stands still
  EXPECT_NEAR(go->transform()->localEulerAngles().magnitude(), 0.f, 1e-3f);
}
