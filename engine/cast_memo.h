// The answer of a checked downcast, remembered for the last object asked about: code that asks
// the same question of the same object every frame pays for the type walk once. An object's
// type never changes, and the handle reads none once the object is gone, so an object made
// later at the same address is asked afresh.
#pragma once

#include "engine/object.h"

namespace engine {

template <class T>
class CastMemo {
 public:
  // dynamic_cast<T*>(from), from the memo while `from` is the object last asked about.
  template <class S>
  T* operator()(S* from) {
    if (!from) return nullptr;
    const Object* asked = from;
    if (seen_.get() != asked) {
      seen_ = Ref<const Object>(asked);
      cast_ = dynamic_cast<T*>(from);
    }
    return cast_;
  }

 private:
  Ref<const Object> seen_;
  T* cast_ = nullptr;
};

}  // namespace engine
