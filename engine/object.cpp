#include "engine/object.h"

namespace engine {

namespace {
uint64_t g_nextInstanceId = 0;
}

Object::Object() : life_(std::make_shared<Lifetime>()), id_(++g_nextInstanceId) {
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
