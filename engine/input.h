// Input as the game sees it during one frame: touches with phases, the mouse (which mirrors the
// first touch), keys (Escape is the system back key) and the accelerometer. The platform fills
// InputState before each frame; the game reads it through the static Input face.
#pragma once

#include <set>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  D,
  S,
  W,
  Alpha1,
  Alpha2,
  Alpha3
};

struct InputState {
  std::vector<Touch> touches;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  Vector3 mousePosition;
  std::set<KeyCode> keysHeld;
  std::set<KeyCode> keysDown;
  std::set<KeyCode> keysUp;
  Vector3 acceleration{0, -1, 0};
  Vector3 gravity{0, -1, 0};
  // Clears the edge flags (down/up) so that a frame without new input reads as held only.
  void BeginFrame();
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);  // a default touch when out of range
  // This frame's touches, for readers that look at several fields of one.
  static const std::vector<Touch>& touches();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static Vector3 acceleration();
  static Vector3 gyroGravity();
};

// Screen size in pixels and density; headless defaults to a landscape tablet.
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height, float dpi = 160.f);
  // Seconds of inactivity before the device may sleep; -1 never sleeps, -2 the system setting.
  static int sleepTimeout();
  static void SetSleepTimeout(int value);
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

}  // namespace engine
