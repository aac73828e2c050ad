// The game's clock as components read it. The platform drives it through World::Tick.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;  // scaled game time
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;  // the platform's clock
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
};

// The reads are inline: game code asks for the frame time many times a frame.
class Time {
 public:
  static float deltaTime() { return Now().deltaTime; }  // scaled seconds of this frame
  static float unscaledDeltaTime() { return Now().unscaledDeltaTime; }
  static float time() { return static_cast<float>(Now().time); }  // scaled seconds since start
  static float unscaledTime() { return static_cast<float>(Now().unscaledTime); }
  static float realtimeSinceStartup() { return static_cast<float>(Now().realtimeSinceStartup); }
  static double timeAsDouble() { return Now().time; }
  static double unscaledTimeAsDouble() { return Now().unscaledTime; }
  static uint64_t frameCount() { return Now().frameCount; }
  static float timeScale() { return Now().timeScale; }
  static void SetTimeScale(float scale);  // negative values read as 0
  static int targetFrameRate() { return Now().targetFrameRate; }
  static void SetTargetFrameRate(int fps);

 private:
  friend class World;
  // The clock of the current world (World::Current()), kept by the world as it comes and goes.
  static inline TimeState* current_ = nullptr;
  static const TimeState& Now() {
    if (!current_) NoWorld();
    return *current_;
  }
  // Aborts as World::Get does without a world.
  [[noreturn]] static void NoWorld();
};

class Application {
 public:
  static void Quit();
  static bool isQuitting();
};

}  // namespace engine
