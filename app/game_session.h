// One run of the game in this process, started as the executable starts it: a world with the
// headless platform, the content registered and the first scene loaded, with the errors the log
// receives counted. The preference store is set before a session starts. The autoplay and the
// random input drive a session frame by frame; tests run them in-process the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/headless.h"
#include "engine/world.h"

class GameSession {
 public:
  explicit GameSession(uint32_t seed);
  // Quits the game first (a sync point of the store) unless Quit was called.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::World& world() { return *world_; }
  engine::HeadlessPlatform& platform() { return *platform_; }
  engine::ScriptedInput& input() { return platform_->input(); }

  // Runs one frame, as fast as the machine allows.
  void Step() { platform_->Step(); }
  // Runs whole frames until `seconds` of game time have passed or the game asks to quit.
  void RunSeconds(double seconds);
  // The number of frames a length of game time takes (rounded up; 64 bits).
  uint64_t FramesFor(double seconds) const;
  uint64_t frame() const { return world_->time().frameCount; }
  double gameSeconds() const { return world_->time().unscaledTime; }
  bool quitRequested() const { return world_->quitRequested(); }
  int errorsLogged() const;
  // The text of every error logged, in order.
  const std::vector<std::string>& errors() const;
  // The drivers' own seeded source, apart from the game's, so that what a driver does never
  // changes what the game draws for the same seed.
  std::mt19937& driverRandom() { return driverRandom_; }

  void Quit();

 private:
  class ErrorCounter;
  std::shared_ptr<ErrorCounter> errors_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessPlatform> platform_;
  std::mt19937 driverRandom_;
  bool quit_ = false;
};

// Draws from a driver's source: a number in [0, 1), a whole number in [low, high], a coin toss
// that comes up with probability p.
double Unit(std::mt19937& random);
int Between(std::mt19937& random, int low, int high);
bool Chance(std::mt19937& random, double p);
