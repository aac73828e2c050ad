#include "engine/small_pool.h"

#include <new>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 32;  // blocks up to 1 KiB are kept

struct FreeBlock {
  FreeBlock* next;
};

thread_local bool t_poolGone = false;  // blocks freed during thread exit go straight back

struct Pool {
  FreeBlock* heads[kClasses] = {};
  ~Pool() {
    for (FreeBlock*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
    t_poolGone = true;
  }
};

Pool& ThreadPool() {
  thread_local Pool pool;
  return pool;
}

// The class of a size, or kClasses when it is too big to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* SmallAllocate(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || t_poolGone) return ::operator new(size);
  FreeBlock*& head = ThreadPool().heads[c];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new((c + 1) * kGrain);
}

void SmallFree(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (c >= kClasses || t_poolGone) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = ThreadPool().heads[c];
  head = new (block) FreeBlock{head};
}

}  // namespace engine
