// A mutable pair; the coin economy keeps its one streak as KeyVal<std::string, int>.
#pragma once

#include <utility>

template <class K, class V>
struct KeyVal {
  K Key{};
  V Value{};

  KeyVal() = default;
  KeyVal(K key, V val) : Key(std::move(key)), Value(std::move(val)) {}
};
