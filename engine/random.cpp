#include "engine/random.h"

namespace engine {
namespace {

std::mt19937& Engine() {
  static std::mt19937 generator{5489u};
  return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Value() {
  // Dividing by the largest draw makes both 0 and 1 reachable.
  double v = static_cast<double>(Engine()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(v);
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding may step just past an end; keep the answer inside the asked range.
  float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Our own rejection sampling: the same seed gives the same numbers on every standard library.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw;
  do {
    draw = Engine()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

std::mt19937& Random::Generator() { return Engine(); }

}  // namespace engine
