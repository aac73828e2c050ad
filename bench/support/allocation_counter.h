// Counts every heap allocation of the program, so benchmarks can report allocations per frame.
// Replaces the global operator new: include it from exactly one file of a benchmark program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

// Relaxed order is enough because only the total matters and nothing else is published through it.
// Deletes leave it alone, so it only grows, and a caller gets the allocations of a stretch by
// subtracting two readings.
inline std::atomic<uint64_t> g_allocations{0};

// Allocations made so far by the whole program.
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace bench

namespace bench_detail {

// Counts the request before trying it, so a failed one is counted too. A zero size becomes one
// byte, since malloc(0) may return null and would then be mistaken for exhausted memory.
inline void* Allocate(std::size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment: 20 bytes at 16 become 32. Zero
  // stays zero here and is raised to one full alignment below.
  const std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
  throw std::bad_alloc();
}

}  // namespace bench_detail

void* operator new(std::size_t size) { return bench_detail::Allocate(size); }
void* operator new[](std::size_t size) { return bench_detail::Allocate(size); }
// Goes through the same counter once, then turns the exception into the null this form promises.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return bench_detail::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return bench_detail::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return bench_detail::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return bench_detail::AllocateAligned(size, align);
}
// Memory from malloc and aligned_alloc alike goes back through free, so every form of delete
// ignores its size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
