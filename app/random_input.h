// A busy child let loose on the running game: seeded taps, drags, back presses and tilts at random
// places and moments, a few every second, for a stretch of game time.
#pragma once

#include <cstdint>
#include <cstdio>

class GameSession;

struct RandomInputReport {
  int taps = 0;
  int drags = 0;
  int backPresses = 0;
  int tilts = 0;
  int errorsLogged = 0;
  uint64_t frames = 0;
  double gameSeconds = 0.0;
};

RandomInputReport RunRandomInput(GameSession& session, double seconds);

// A sentence, then one "input <fact> <value>" line per fact.
void PrintRandomInputSummary(const RandomInputReport& report, std::FILE* out);
