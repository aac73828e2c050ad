// Whether two plain values are the same bit for bit. Writers that pass by a value they already
// hold compare this way: -0 and 0, or two NaNs of different bits, count as a change, so nothing
// that could differ anywhere is ever skipped.
#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

template <class T>
bool SameBits(const T& a, const T& b) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
