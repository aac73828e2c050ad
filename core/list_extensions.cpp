/*
 * Sums weights and draws an index in proportion to them.
 */
#include "core/list_extensions.h"

float ListExtensions::GetTotal(const std::vector<float>& values) {
  float sum = 0.f;
  for (float v : values) sum += v;
  return sum;
}

int ListExtensions::GetRandomIndexByWeight(const std::vector<float>& weights) {
  if (weights.empty()) {
    engine::Log::Warning("ListExtensions: GetRandomIndexByWeight was given no weights");
    return 0;
  }
  const float sum = GetTotal(weights);
  const float r = engine::Random::Range(0.f, sum);
  float total = 0.f;
  for (size_t i = 0; i < weights.size(); ++i) {
    // With weights {1, 3} and r = 2.5, index 1 matches because 1 <= 2.5 < 4. A zero weight never
    // matches.
    if (total <= r && r < total + weights[i]) return static_cast<int>(i);
    total += weights[i];
  }
  return 0;
}
