// A small memo of recent answers: every question falls on one place of two entries, and a new
// answer takes the place of the one used longer ago. The caller says which entry answers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

template <class Entry, int Bits>
class RecentPairs {
 public:
  // The place a question's 32-bit hash falls on.
  static constexpr uint32_t Place(uint32_t hash) { return hash >> (32 - Bits); }

  // The entry at `place` that `answers`, marked as the one used last; null when none does.
  template <class Answers>
  const Entry* Find(uint32_t place, Answers&& answers) {
    Pair& pair = pairs_[place];
    for (int w = 0; w < 2; ++w)
      if (answers(pair.entry[w])) {
        pair.older = static_cast<uint8_t>(1 - w);
        return &pair.entry[w];
      }
    return nullptr;
  }

  void Put(uint32_t place, const Entry& entry) {
    Pair& pair = pairs_[place];
    pair.entry[pair.older] = entry;
    pair.older = static_cast<uint8_t>(1 - pair.older);
  }

  void Clear() { pairs_.fill({}); }

 private:
  struct Pair {
    Entry entry[2];
    uint8_t older = 0;
  };
  std::array<Pair, size_t{1} << Bits> pairs_{};
};

}  // namespace engine
