/*
 * Ages the input state from one frame to the next and answers the game's queries from the current
 * world's InputState. BeginFrame has to run before a frame's new actions are written, since it
 * clears what lasts a single frame. Screen settings live apart from the world, in one shared state
 * that a reset hook returns to its defaults.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

// Held keys, held buttons, the mouse position and the accelerometer carry over. A finger pressed
// in frame 5 reads Began there and Stationary in frame 6 unless it moves.
void InputState::BeginFrame() {
  // Touches that ended last frame are gone; the others hold still until moved.
  if (!touches.empty()) {
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended ||
                                          t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (auto& t : touches) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = {};
    }
  }
  for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
  // Most frames press no key: the sets are emptied only when they hold one.
  if (!keysDown.empty()) keysDown.clear();
  if (!keysUp.empty()) keysUp.clear();
}

namespace {
InputState& S() { return World::Get().input(); }
// Checked before indexing the three-element arrays, so an unknown button reads as not pressed.
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = S().touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return {};
  return t[static_cast<size_t>(index)];
}
// Refers to the live list, which BeginFrame edits in place; copy what must outlast the frame.
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().mouseUp[b]; }
Vector3 Input::mousePosition() { return S().mousePosition; }
bool Input::GetKey(KeyCode k) { return S().keysHeld.count(k) > 0; }
bool Input::GetKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }
bool Input::GetKeyUp(KeyCode k) { return S().keysUp.count(k) > 0; }
// Mouse buttons count as keys here, and so does a touch mirrored into button 0.
bool Input::anyKey() {
  auto& s = S();
  return !s.keysHeld.empty() || s.mouseHeld[0] || s.mouseHeld[1] || s.mouseHeld[2];
}
bool Input::anyKeyDown() {
  auto& s = S();
  return !s.keysDown.empty() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}
Vector3 Input::acceleration() { return S().acceleration; }
Vector3 Input::gyroGravity() { return S().gravity; }

namespace {
struct ScreenState {
  int width = 1920;
  int height = 1080;
  float dpi = 160.f;
  int sleepTimeout = Screen::SystemSetting;
};
ScreenState& Scr() {
  static ScreenState s;
  return s;
}
// The comma expression registers the hook during static initialisation and yields true only to
// have a value to store. Without it, a size set for one world would carry into the next.
[[maybe_unused]] const bool kScreenReset =
    (World::AddResetHook([] { Scr() = ScreenState{}; }), true);
}  // namespace

int Screen::width() { return Scr().width; }
int Screen::height() { return Scr().height; }
float Screen::dpi() { return Scr().dpi; }
// Leaving out dpi sets it back to 160 and does not keep the current density.
void Screen::SetSize(int width, int height, float dpi) {
  Scr().width = width;
  Scr().height = height;
  Scr().dpi = dpi;
}
int Screen::sleepTimeout() { return Scr().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Scr().sleepTimeout = value; }

}  // namespace engine
