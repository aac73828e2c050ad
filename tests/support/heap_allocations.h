// Counts the program's heap allocations in the sanitizer build, whose allocator reports each
// one to an installed hook, without replacing operator new (so any number of test files may use
// it). Elsewhere Available() is false and a test that needs the count skips.
//
//   if (!test_support::HeapAllocations::Available()) GTEST_SKIP() << "needs the sanitizer build";
//   EXPECT_EQ(test_support::HeapAllocations::During([&] { DoWork(); }), 0u);
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace test_support {

class HeapAllocations {
 public:
  // Whether allocations can be counted in this build.
  static bool Available() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree);
    return installed;
  }

  // The allocations made, by any code, while `work` runs.
  template <class F>
  static uint64_t During(F&& work) {
    Available();
    const uint64_t before = Count().load(std::memory_order_relaxed);
    work();
    return Count().load(std::memory_order_relaxed) - before;
  }

 private:
  static std::atomic<uint64_t>& Count() {
    static std::atomic<uint64_t> count{0};
    return count;
  }
  static void OnMalloc(const volatile void*, std::size_t) {
    Count().fetch_add(1, std::memory_order_relaxed);
  }
  static void OnFree(const volatile void*) {}
};

}  // namespace test_support
