// The headless platform: a fixed-step clock and scripted input, running frames as fast as the
// machine allows. Tests, CI, benchmarks and `--headless` runs use it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/world.h"

namespace engine {

// Input actions by frame number (the value Time::frameCount() has during that frame).
class ScriptedInput {
 public:
  void Press(uint64_t frame, Vector2 position, int finger = 0);
  void MoveTo(uint64_t frame, Vector2 position, int finger = 0);
  void Release(uint64_t frame, int finger = 0);
  // Press at `startFrame`, move in equal steps over `frames` frames, release on the frame after.
  // Answers the release frame.
  uint64_t Drag(uint64_t startFrame, Vector2 from, Vector2 to, int frames, int finger = 0);
  // Down on that frame, up on the next.
  void KeyPress(uint64_t frame, KeyCode key);
  void SetAcceleration(uint64_t frame, Vector3 acceleration);
  // Builds the input state of `frame` from the previous frame's state.
  void Apply(uint64_t frame, InputState& state);
  bool Empty() const { return actions_.size() == taken_; }

 private:
  enum class Kind { Press, Move, Release, KeyDown, KeyUp, Accel };
  struct Action {
    Kind kind = Kind::Press;
    int finger = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
    Vector3 accel;
  };
  static Action Make(Kind kind, int finger, Vector2 position);
  void Add(uint64_t frame, const Action& action);
  using Entry = std::pair<uint64_t, Action>;
  std::vector<Entry>::iterator Pending() { return actions_.begin() + static_cast<long>(taken_); }
  // By frame; the actions of one frame in the order they were given. Most frames have none, and
  // a sorted run finds that at once. The first `taken_` entries are applied already: frames are
  // applied in order, so taking them from the front is a step of the cursor, not a shift of the
  // whole script; the run is cut down once the taken part outgrows the rest.
  std::vector<Entry> actions_;
  size_t taken_ = 0;
};

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(World& world, float step = 1.f / 30.f);

  World& world() { return world_; }
  ScriptedInput& input() { return input_; }
  float step() const { return step_; }
  // The frame number the next Step() will run.
  uint64_t nextFrame() const { return world_.time().frameCount + 1; }

  void Step();
  void RunFrames(int frames);
  // Runs whole frames until `seconds` of unscaled time have passed; stops early on a quit request.
  void RunSeconds(float seconds);
  // Runs until `done` answers true or `maxFrames` have run; answers whether `done` was met.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  // The application's notifications. Losing focus, a pause and quitting are also sync points of
  // the preference store, after the game has heard of them; so is every scene change.
  void SetFocus(bool hasFocus);
  void SetPaused(bool paused);
  void Quit();

 private:
  World& world_;
  float step_;
  ScriptedInput input_;
};

}  // namespace engine
