// The game's clock as components read it. The platform drives it through World::Tick.
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();          // scaled seconds of this frame
  static float unscaledDeltaTime();
  static float time();               // scaled seconds since the world began
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static uint64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);  // negative values read as 0
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

class Application {
 public:
  static void Quit();
  static bool isQuitting();
};

}  // namespace engine
