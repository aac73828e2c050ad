// The input state between frames: touches that ended are gone, the others hold still.
#include "engine/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::InputState;
using engine::Touch;
using engine::TouchPhase;

TEST(InputState, BeginFrameDropsEndedTouchesAndHoldsTheRestStillInTheirOrder) {
  struct Case {
    const char* what;
    std::vector<TouchPhase> before;
    // Finger ids equal the index in `before`, so {0, 2} means the middle one of three was dropped.
    std::vector<int> keptFingers;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"one moving", {TouchPhase::Moved}, {0}},
      {"one ended", {TouchPhase::Ended}, {}},
      {"the first ended", {TouchPhase::Ended, TouchPhase::Moved, TouchPhase::Began}, {1, 2}},
      {"the middle cancelled",
       {TouchPhase::Began, TouchPhase::Canceled, TouchPhase::Moved},
       {0, 2}},
      {"the last ended", {TouchPhase::Stationary, TouchPhase::Ended}, {0}},
      {"all gone", {TouchPhase::Canceled, TouchPhase::Ended}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputState s;
    for (size_t i = 0; i < c.before.size(); ++i) {
      const float x = 10.f * static_cast<float>(i);
      // The position is tied to the finger, x = 10 * id, so a kept touch that ended up with
      // another's data is noticed. The non-zero delta is there to show that BeginFrame clears it.
      s.touches.push_back(Touch{static_cast<int>(i), {x, 1.f}, {3.f, 4.f}, c.before[i]});
    }
    // Press and release flags last one frame, so both must be cleared below. They are set on
    // different buttons, so each flag is checked by itself.
    s.mouseDown[0] = s.mouseUp[1] = true;
    s.keysDown.insert(engine::KeyCode::A);
    s.keysHeld.insert(engine::KeyCode::A);
    s.BeginFrame();
    // Asserted, since the loop indexes the touches by the expected count.
    ASSERT_EQ(s.touches.size(), c.keptFingers.size());
    for (size_t i = 0; i < c.keptFingers.size(); ++i) {
      const Touch& t = s.touches[i];
      EXPECT_EQ(t.fingerId, c.keptFingers[i]);
      EXPECT_EQ(t.position.x, 10.f * static_cast<float>(c.keptFingers[i]));
      EXPECT_EQ(t.phase, TouchPhase::Stationary);
      EXPECT_EQ(t.deltaPosition.x, 0.f);
      EXPECT_EQ(t.deltaPosition.y, 0.f);
    }
    EXPECT_FALSE(s.mouseDown[0]);
    EXPECT_FALSE(s.mouseUp[1]);
    EXPECT_TRUE(s.keysDown.empty());
    EXPECT_EQ(s.keysHeld.count(engine::KeyCode::A), 1u);  // held keys stay held
  }
}

}  // namespace
