// Base of everything that lives in a scene, and the weak handle that reads as none once its
// target is gone. Code never keeps raw pointers across frames: it keeps a Ref<T>.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

// Shared between an object and every handle to it. The object clears `target` when it is
// finally destroyed; `destroying` is set as soon as a destroy has been requested.
struct Lifetime {
  Object* target = nullptr;
  bool destroying = false;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t InstanceId() const { return id_; }
  // True between a destroy request and the end of the frame that carries it out.
  bool IsDestroying() const { return life_->destroying; }
  // Counts the objects that began to be destroyed: while it stays the same, IsDestroying is
  // unchanged for every object.
  static uint64_t DestroyRequests() { return destroyRequests_; }
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

 protected:
  friend class World;
  // Called by the world when the object is finally gone: handles read none from here on.
  void Expire() {
    life_->target = nullptr;
    MarkDestroying();
  }
  void MarkDestroying() {
    life_->destroying = true;
    ++destroyRequests_;
  }

 private:
  static inline uint64_t destroyRequests_ = 0;
  std::shared_ptr<Lifetime> life_;
  uint64_t id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, handles are taken from live pointers everywhere
    if (p) {
      life_ = static_cast<const Object*>(p)->lifetime();
      ptr_ = p;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT
    if (U* p = other.get()) {
      life_ = other.lifetime();
      ptr_ = p;
    }
  }

  T* get() const { return life_ && life_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Alive and no destroy pending.
  bool IsAlive() const { return get() != nullptr && !life_->destroying; }
  void Reset() {
    life_.reset();
    ptr_ = nullptr;
  }
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

  // Two handles are equal when they name the same target (both none counts as equal).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::shared_ptr<Lifetime> life_;
  T* ptr_ = nullptr;
};

// Checked downcast of a handle (none when the target is not a U).
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
