// Scripted input: actions apply on their frames, those of one frame in the order they were given,
// however the frames were given.
#include "engine/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"

namespace {

using engine::HeadlessPlatform;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::World;

// The touches of a frame: "finger:phase@x".
std::string Touches() {
  std::string out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const engine::Touch t = Input::GetTouch(i);
    out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" +
           std::to_string(static_cast<int>(t.phase)) + "@" +
           std::to_string(static_cast<int>(t.position.x));
  }
  return out;
}

TEST(ScriptedInput, ActionsApplyOnTheirFramesInTheOrderGivenWhateverOrderTheFramesCameIn) {
  const std::string began = std::to_string(static_cast<int>(TouchPhase::Began));
  const std::string moved = std::to_string(static_cast<int>(TouchPhase::Moved));
  const std::string ended = std::to_string(static_cast<int>(TouchPhase::Ended));
  World world;
  HeadlessPlatform platform(world);
  auto& in = platform.input();
  const uint64_t f = platform.nextFrame();
  // Later frames first; on f+2 the move is given before the second finger's press.
  in.Release(f + 3, 0);
  in.MoveTo(f + 2, {40, 0}, 0);
  in.Press(f + 2, {70, 0}, 1);
  in.Press(f, {10, 0}, 0);
  in.MoveTo(f, {20, 0}, 0);  // the same frame as its press, after it: still a press
  in.MoveTo(f + 1, {30, 0}, 0);
  in.Release(f + 3, 1);
  const std::vector<std::string> expected = {
      "0:" + began + "@20",
      "0:" + moved + "@30",
      "0:" + moved + "@40 1:" + began + "@70",
      "0:" + ended + "@40 1:" + ended + "@70",
      "",
  };
  for (const std::string& touches : expected) {
    SCOPED_TRACE(platform.nextFrame() - f);
    EXPECT_EQ(in.Empty(), platform.nextFrame() > f + 3);  // the last actions are on f+3
    platform.Step();
    EXPECT_EQ(Touches(), touches);
  }
}

TEST(ScriptedInput, AReleaseGivenBeforeThePressOfItsFrameFindsNoTouch) {
  World world;
  HeadlessPlatform platform(world);
  auto& in = platform.input();
  const uint64_t f = platform.nextFrame();
  in.Release(f, 0);
  in.Press(f, {10, 0}, 0);
  platform.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  platform.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(ScriptedInput, ALongScriptGivenAheadAppliesFrameByFrameAsTheFramesAreReached) {
  World world;
  HeadlessPlatform platform(world);
  auto& in = platform.input();
  const uint64_t f = platform.nextFrame();
  constexpr int kFrames = 300;  // long enough for the applied part to be cut off several times
  in.Press(f, {0, 0}, 0);
  for (int i = 1; i <= kFrames; ++i) in.MoveTo(f + i, {static_cast<float>(i), 0}, 0);
  in.Release(f + kFrames + 1, 0);
  for (int i = 0; i <= kFrames; ++i) {
    SCOPED_TRACE(i);
    // Given while the script runs: one for the coming frame, one for a frame long past.
    if (i == 150) in.MoveTo(f + 151, {1000, 0}, 0);
    if (i == 200) in.MoveTo(f + 10, {2000, 0}, 0);
    platform.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(static_cast<int>(Input::GetTouch(0).position.x), i == 151 ? 1000 : i);
  }
  EXPECT_FALSE(in.Empty());  // the past frame's move never comes round again
  platform.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
