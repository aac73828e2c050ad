// One seedable random source for the whole game, so a seed replays a run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(uint32_t seed);
  static float Value();  // [0,1] inclusive
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);  // answers min when max <= min
  static std::mt19937& Generator();                      // for shuffles
};

}  // namespace engine
