// Scales an object up from nothing to its full size, or down to nothing, then removes itself.
// Added at run time; a second request on the same object reuses the running component and keeps
// the time already elapsed.
//
//   GrowAndShrink::Grow(tab, 0.5f, Vector3::one() * 1.75f, nullptr);
#pragma once

#include <cstddef>
#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
}

class GrowAndShrink : public engine::Component {
 public:
  static constexpr float MIN_RATIO = 0.0001f;

  static void Grow(engine::GameObject* target, float duration, engine::Vector3 fullSize,
                   std::function<void()> OnComplete);
  static void Shrink(engine::GameObject* target, float duration, engine::Vector3 fullSize,
                     std::function<void()> OnComplete);

  engine::Vector3 fullSize = engine::Vector3::one();
  bool doGrow = false;
  float duration = 0.f;
  float currentProgress = 0.f;
  std::function<void()> OnCompleteCallback;
  bool isDone = false;

  // Added and removed again each time a hand's tab grows or shrinks: its storage is recycled
  // rather than taken from the heap each time.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

 protected:
  void Update() override;

 private:
  static GrowAndShrink* Prepare(engine::GameObject* target, float duration,
                                engine::Vector3 fullSize, std::function<void()> onComplete,
                                bool grow);
};
