// Weighted and plain random choices, a cooldown filter kept in the device preferences, shuffling
// and sums. Every draw uses the engine's one random source, so a seed replays the choices.
#pragma once

#include <algorithm>
#include <concepts>
#include <string>
#include <variant>
#include <vector>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"

// A choice with a weight (editor data).
struct KeyAndWeight {
  std::string Key;
  float Weight = 1.f;
};

// A weighted choice that stays out of the next `Cooldown` filter runs once it was chosen.
struct KeyWeightAndCooldown : KeyAndWeight {
  int Cooldown = 0;
};

// One public constant of a type, as the type lists them (its own and its bases').
using PublicConstant = std::variant<bool, int, float, double, std::string>;

class ListExtensions {
 public:
  static float GetTotal(const std::vector<float>& values);

  // r drawn in [0, sum]; the index i with total(i) <= r < total(i) + weight(i), where total(i)
  // sums the weights before i. 0 when none matches (r equal to the sum, an empty list).
  static int GetRandomIndexByWeight(const std::vector<float>& weights);

  // r = random value x sum of weights; the first entry with r <= (weights before it) + its
  // weight. nullptr for an empty list.
  template <class T>
  static const T* GetRandomKeyByWeight(const std::vector<T>& weightedKeys) {
    if (weightedKeys.empty()) return nullptr;
    float sum = 0.f;
    for (const T& e : weightedKeys) sum += e.Weight;
    const float r = engine::Random::Value() * sum;
    float before = 0.f;
    for (const T& e : weightedKeys) {
      if (r <= before + e.Weight) return &e;
      before += e.Weight;
    }
    return nullptr;
  }

  // From the last entry to the first: an entry with a cooldown whose stored counter
  // (savePrefix + Key) is above 0 has the counter lowered by one and leaves the list.
  template <class T>
  static void RemoveEntriesOnCooldown(std::vector<T>& weightedKeys, const std::string& savePrefix) {
    for (size_t i = weightedKeys.size(); i-- > 0;) {
      const T& e = weightedKeys[i];
      if (e.Cooldown <= 0) continue;
      const std::string key = savePrefix + e.Key;
      const int counter = engine::Preferences::GetInt(key, 0);
      if (counter > 0) {
        engine::Preferences::SetInt(key, counter - 1);
        weightedKeys.erase(weightedKeys.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }

  // A uniformly random element; the default value for an empty (or missing) list.
  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  }
  template <class T>
  static T Random(const std::vector<T>* list) {
    if (!list) {
      engine::Log::Warning("ListExtensions: Random was given no list");
      return T{};
    }
    return Random(*list);
  }

  // Reorders the list in place by repeated uniform draws without replacement; answers it.
  template <class T>
  static std::vector<T>& Shuffle(std::vector<T>& sourceList) {
    std::vector<T> result;
    result.reserve(sourceList.size());
    while (!sourceList.empty()) {
      const int index = engine::Random::Range(0, static_cast<int>(sourceList.size()));
      auto picked = sourceList.begin() + index;
      result.push_back(*picked);
      if constexpr (std::equality_comparable<T>) {
        // The first element equal to the drawn one leaves the source.
        picked = std::find(sourceList.begin(), sourceList.end(), result.back());
      }
      sourceList.erase(picked);
    }
    for (T& v : result) sourceList.push_back(std::move(v));
    return sourceList;
  }

  // The constants whose declared type is exactly T, in the order listed.
  template <class T>
  static std::vector<T> GetAllPublicConstantValues(const std::vector<PublicConstant>& constants) {
    std::vector<T> out;
    for (const PublicConstant& c : constants)
      if (const T* v = std::get_if<T>(&c)) out.push_back(*v);
    return out;
  }
};
