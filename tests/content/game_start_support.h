// The game as the app starts it, for the content tests: the content registered and the first
// scene loaded; its start-up screens then lead on to the global scene, the shared scenes and the
// landing room.
#pragma once

#include "content/content.h"

namespace test_support {

inline void StartTheGame() {
  RegisterContent();
  LoadFirstScene();
}

// Frames (at 30 a second) within which the start-up reaches the landing room's free play: the
// splash video (3.5 s), a second's pause, the sound splash (2.55 s), the loads, the curtains
// opening (0.65 s, then 1.4 s and the 1.5 s report) and the room's intro (0.5 s), about 11 s.
inline constexpr int START_UP_FRAMES = 30 * 14;
// The one error of a start-up: the landing reopens the curtains with the reverse of a camera
// flight that no scene change chose, and the camera director says so.
inline constexpr const char* LANDING_CAMERA_ERROR =
    "Unable to transition camera. CamId [Main Camera]. Cam Obj [Main Camera]. TransId []. Trans "
    "Obj [NULL]";

// Frames within which the shared scenes have loaded (about 7 s).
inline constexpr int SHARED_SCENES_FRAMES = 30 * 9;

}  // namespace test_support
