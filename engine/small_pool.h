// Recycled storage for the small blocks that routines need each time one starts (coroutine
// frames and routine states), so that starting routines in steady frames does not reach the
// heap. Blocks are kept per size class and per thread; a miss allocates from the heap.
#pragma once

#include <cstddef>

namespace engine {

void* SmallAllocate(std::size_t size);
void SmallFree(void* block, std::size_t size) noexcept;

// An allocator over the same storage, for std::allocate_shared.
template <class T>
struct SmallAllocator {
  using value_type = T;
  SmallAllocator() = default;
  template <class U>
  SmallAllocator(const SmallAllocator<U>&) {}  // NOLINT: rebinding is implicit
  T* allocate(std::size_t n) { return static_cast<T*>(SmallAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { SmallFree(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SmallAllocator<U>&) const {
    return true;
  }
};

}  // namespace engine
