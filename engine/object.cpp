#include "engine/object.h"

#include "engine/small_pool.h"

namespace engine {

namespace {
uint64_t g_nextInstanceId = 0;
}

// Lifetime blocks come from recycled storage: objects made and dropped in steady frames (bursts,
// run-time components) then reach the heap only while the storage grows.
Object::Object()
    : life_(std::allocate_shared<Lifetime>(SmallAllocator<Lifetime>())), id_(++g_nextInstanceId) {
  life_->target = this;
}

Object::~Object() {
  // Handles must never outlive the object they point to, whoever deletes it.
  if (life_->target == this) {
    life_->target = nullptr;
    MarkDestroying();
  }
}

}  // namespace engine
