/*
 * Turns a script of input actions into each frame's InputState and drives a world through frames
 * of fixed length. The script is a run sorted by frame number, with a cursor past the applied
 * front, so actions may be added in any order before their frame comes. Step applies the coming
 * frame's actions to the world's input and then ticks, and the Run methods advance the world
 * through Step alone.
 */
#include "engine/headless.h"

#include <algorithm>
#include <cmath>

#include "engine/preferences.h"
#include "engine/preferences_sync.h"

namespace engine {

ScriptedInput::Action ScriptedInput::Make(Kind kind, int finger, Vector2 position) {
  Action a;
  a.kind = kind;
  a.finger = finger;
  a.position = position;
  return a;
}

namespace {

// Both argument orders are needed: upper_bound passes the frame first, while equal_range compares
// either way round.
struct ByFrame {
  template <class A>
  bool operator()(const A& a, uint64_t frame) const {
    return a.first < frame;
  }
  template <class A>
  bool operator()(uint64_t frame, const A& a) const {
    return frame < a.first;
  }
};

}  // namespace

// The search starts at the cursor, so nothing lands among the applied entries. With frames 3, 5, 5
// pending, a new action for 5 goes last and one for 4 goes after the 3.
void ScriptedInput::Add(uint64_t frame, const Action& action) {
  // After every action given for that frame so far.
  actions_.emplace(std::upper_bound(Pending(), actions_.end(), frame, ByFrame{}), frame, action);
}

void ScriptedInput::Press(uint64_t frame, Vector2 position, int finger) {
  Add(frame, Make(Kind::Press, finger, position));
}
void ScriptedInput::MoveTo(uint64_t frame, Vector2 position, int finger) {
  Add(frame, Make(Kind::Move, finger, position));
}
void ScriptedInput::Release(uint64_t frame, int finger) {
  Add(frame, Make(Kind::Release, finger, {}));
}
uint64_t ScriptedInput::Drag(uint64_t startFrame, Vector2 from, Vector2 to, int frames,
                             int finger) {
  // At least one move, so even with 0 frames the finger reaches `to`. From x 0 to 100 over 4
  // frames starting at 10: pressed at 10, moved to 25, 50, 75, 100 at 11 to 14, released at 15.
  frames = std::max(frames, 1);
  Press(startFrame, from, finger);
  for (int i = 1; i <= frames; ++i)
    MoveTo(startFrame + static_cast<uint64_t>(i),
           Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames)),
           finger);
  uint64_t release = startFrame + static_cast<uint64_t>(frames) + 1;
  Release(release, finger);
  return release;
}
void ScriptedInput::KeyPress(uint64_t frame, KeyCode key) {
  Action down = Make(Kind::KeyDown, 0, {});
  down.key = key;
  Action up = Make(Kind::KeyUp, 0, {});
  up.key = key;
  Add(frame, down);
  // Within a single frame the release would take the key out of keysHeld before the game could see
  // it held.
  Add(frame + 1, up);
}
void ScriptedInput::SetAcceleration(uint64_t frame, Vector3 a) {
  Action act = Make(Kind::Accel, 0, {});
  act.accel = a;
  Add(frame, act);
}

void ScriptedInput::Apply(uint64_t frame, InputState& s) {
  s.BeginFrame();
  // The pending run usually starts at this frame or later: its start is then where this frame's
  // actions begin, and they end after the few given for it. Actions left for an earlier frame
  // (given for a frame already past) take the search.
  std::pair<std::vector<Entry>::iterator, std::vector<Entry>::iterator> range;
  if (Pending() == actions_.end() || Pending()->first >= frame) {
    range.first = range.second = Pending();
    while (range.second != actions_.end() && range.second->first == frame) ++range.second;
  } else {
    // Only this frame's own actions are taken; a leftover for frame 5 stays pending while frame 7
    // is applied, and Empty() stays false.
    range = std::equal_range(Pending(), actions_.end(), frame, ByFrame{});
  }
  for (auto it = range.first; it != range.second; ++it) {
    const Action& a = it->second;
    auto touch = std::find_if(s.touches.begin(), s.touches.end(),
                              [&](const Touch& t) { return t.fingerId == a.finger; });
    switch (a.kind) {
      case Kind::Press:
        // One entry per finger: a press for a finger still in the list changes nothing.
        if (touch == s.touches.end()) {
          s.touches.push_back(Touch{a.finger, a.position, {}, TouchPhase::Began});
        }
        break;
      case Kind::Move:
        if (touch != s.touches.end()) {
          touch->deltaPosition = a.position - touch->position;
          touch->position = a.position;
          // A touch that began this frame keeps Began even when moved, or the game would miss the
          // press.
          if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        break;
      case Kind::Release:
        // The ended touch stays listed for this frame so the game can see it; the next BeginFrame
        // removes it.
        if (touch != s.touches.end()) touch->phase = TouchPhase::Ended;
        break;
      case Kind::KeyDown:
        s.keysDown.insert(a.key);
        s.keysHeld.insert(a.key);
        break;
      case Kind::KeyUp:
        s.keysHeld.erase(a.key);
        s.keysUp.insert(a.key);
        break;
      case Kind::Accel:
        s.acceleration = a.accel;
        s.gravity = a.accel;
        break;
    }
  }
  if (range.first == Pending()) {
    taken_ = static_cast<size_t>(range.second - actions_.begin());
    // With 200 entries the cut waits until 100 are taken, so each entry is shifted rarely. The
    // cursor must return to 0 with the cut, as it counts from the start of the vector.
    if (taken_ >= 64 && taken_ * 2 >= actions_.size()) {
      actions_.erase(actions_.begin(), Pending());
      taken_ = 0;
    }
  } else {
    // Frames skipped or applied out of order keep their own actions, as before.
    actions_.erase(range.first, range.second);
  }
  // The mouse mirrors the first finger, as on a phone.
  auto first = std::find_if(s.touches.begin(), s.touches.end(),
                            [](const Touch& t) { return t.fingerId == 0; });
  // BeginFrame leaves mouseHeld alone, so this is still the previous frame's value; read it before
  // it is overwritten below, since mouseUp depends on it.
  bool wasHeld = s.mouseHeld[0];
  if (first != s.touches.end()) {
    s.mousePosition = Vector3(first->position.x, first->position.y, 0.f);
    bool ended = first->phase == TouchPhase::Ended || first->phase == TouchPhase::Canceled;
    s.mouseDown[0] = first->phase == TouchPhase::Began;
    s.mouseHeld[0] = !ended;
    s.mouseUp[0] = ended && wasHeld;
  } else {
    s.mouseHeld[0] = false;
  }
}

HeadlessPlatform::HeadlessPlatform(World& world, float step) : world_(world), step_(step) {
  if (world_.time().targetFrameRate < 0) world_.time().targetFrameRate = 30;
  SyncPreferencesOnSceneChanges(world_);
}

void HeadlessPlatform::SetFocus(bool hasFocus) {
  world_.SendApplicationFocus(hasFocus);
  if (!hasFocus) Preferences::Sync();
}

void HeadlessPlatform::SetPaused(bool paused) {
  world_.SendApplicationPause(paused);
  if (paused) Preferences::Sync();
}

void HeadlessPlatform::Quit() {
  world_.SendApplicationQuit();
  Preferences::Sync();
}

void HeadlessPlatform::Step() {
  // Must come before Tick, so that the frame about to run sees the input scripted for its number.
  input_.Apply(nextFrame(), world_.input());
  world_.Tick(step_);
}

void HeadlessPlatform::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void HeadlessPlatform::RunSeconds(float seconds) {
  // The small allowance absorbs rounding in the division: 1 second at a step of 1/30 stays 30
  // frames even if the quotient lands just above 30. A real remainder still rounds up, 1.2 seconds
  // at 0.5 giving 3.
  const float wanted = std::ceil(seconds / step_ - 1e-4f);
  // Counted in 64 bits: a long run must neither overflow nor turn into no run at all.
  uint64_t frames = 0;
  // Just under 2^64: converting a larger float to uint64_t is undefined. Zero, negative or NaN
  // fails both tests and runs no frame.
  if (wanted >= 1.8e19f)
    frames = UINT64_MAX;
  else if (wanted > 0.f)
    frames = static_cast<uint64_t>(wanted);
  for (uint64_t i = 0; i < frames && !world_.quitRequested(); ++i) Step();
}

// The condition is asked before each frame and once after the last, so one met by the final frame
// counts, and it is asked even when maxFrames is 0.
bool HeadlessPlatform::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace engine
