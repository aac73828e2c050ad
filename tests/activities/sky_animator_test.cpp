/*
 * Drives a SkyAnimator with clock events and reads the "play" flag of the star animators to see
 * when they twinkle. The fixture builds three stars under one parent, sets a window from 20:00 to
 * 6:00 and steps one frame, in which the sky collects its animators. After that, time reaches the
 * sky only through UpdateTime, and the flags are read straight after each event.
 */
#include "activities/sky_animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class SkyAnimatorTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    auto c = std::make_shared<engine::AnimatorController>("Star");
    c->AddBool("play");
    c->AddState("Dark", engine::MakeClip("dark", 1.f, true));
    engine::GameObject* stars = engine::CreateGameObject("Stars");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* star = engine::CreateGameObject("Star", stars->transform());
      auto* a = star->AddComponent<engine::Animator>();
      a->SetController(c);
      animators.push_back(a);
      if (i == 2) star->SetActive(false);  // hidden stars twinkle with the rest
    }
    sky = engine::CreateGameObject("Sky")->AddComponent<SkyAnimator>();
    sky->starsParent = stars;
    sky->starsFromHour = 20;
    sky->starsFromMinutes = 0;
    sky->starsToHour = 6;
    sky->starsToMinutes = 0;
    platform.Step();  // the sky starts and collects its stars
  }
  // Seconds since midnight, the unit UpdateTime is given here: At(23, 30) is 84600.
  static float At(int hour, int minute) { return static_cast<float>(hour * 3600 + minute * 60); }

  SkyAnimator* sky = nullptr;
  std::vector<engine::Animator*> animators;
};

}  // namespace

TEST_F(SkyAnimatorTest, StarsTwinkleOnlyInsideAWindowThatPassesMidnight) {
  ASSERT_EQ(sky->starsAnimators.size(), 3u);
  struct Case {
    float time;
    bool twinkle;
  };
  // The window starts at 72000 s and ends at 21600 s, so a plain start <= t <= end test would
  // never hold; a time is inside when it is past the start or before the end. Both ends count as
  // inside. The last case, 171000 s, has to be reduced by a day to 84600 first.
  const std::vector<Case> cases = {
      {At(23, 30), true}, {At(5, 59), true},
      {At(6, 1), false},  {At(19, 59), false},
      {At(20, 0), true},  {At(6, 0), true},
      {At(12, 0), false}, {At(23, 30) + 86400.f, true},  // clock time runs on past one day
  };
  for (const Case& c : cases) {
    EventManager::ClockEvents().UpdateTime(c.time);
    for (engine::Animator* a : animators) EXPECT_EQ(a->GetBool("play"), c.twinkle) << c.time;
  }
}

TEST_F(SkyAnimatorTest, StarsAddedAfterTheStartAreNotDriven) {
  engine::GameObject* late = engine::CreateGameObject("Late", sky->starsParent->transform());
  auto c = std::make_shared<engine::AnimatorController>("Star");
  c->AddBool("play");
  auto* a = late->AddComponent<engine::Animator>();
  a->SetController(c);
  EventManager::ClockEvents().UpdateTime(At(23, 0));
  EXPECT_FALSE(a->GetBool("play"));
  // Shows that the event did reach the sky, so the late star's false flag is not just a missed
  // update.
  EXPECT_TRUE(animators[0]->GetBool("play"));
}
