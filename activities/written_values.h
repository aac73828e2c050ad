// What a writer that runs every frame left on its target, so that writing the same value again
// can be passed by while the target provably still holds it. Each one serves one target and
// one parameter; a different target, a different value or any change on the target since
// (by anyone) makes the next write go through.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/written_local_turn.h"
#include "engine/animator.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/same_bits.h"

// Whether two texts hold the same characters. Short ones (names and read-outs looked at every
// frame) are compared in line, a word or two at a time from both ends: cheaper than the library
// call for them.
inline bool SameText(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* p = a.data();
  const char* q = b.data();
  if (n > 16) return std::memcmp(p, q, n) == 0;
  const auto same = [p, q]<class Word>(Word, size_t at) {
    Word x, y;
    std::memcpy(&x, p + at, sizeof x);
    std::memcpy(&y, q + at, sizeof y);
    return x == y;
  };
  if (n >= 8) return same(uint64_t{}, 0) && same(uint64_t{}, n - 8);
  if (n >= 4) return same(uint32_t{}, 0) && same(uint32_t{}, n - 4);
  for (size_t i = 0; i < n; ++i)
    if (p[i] != q[i]) return false;
  return true;
}

// A bool parameter of an animator.
class WrittenAnimatorBool {
 public:
  // SetBool(name, value), unless the animator's parameters stand exactly as the last call left
  // them with the parameter found holding `value`. A missing parameter is always written, so
  // its warning comes every time as before.
  void Set(engine::Animator& animator, const engine::AnimatorParameterName& name, bool value);
  // Whether Set(animator, name, value) would pass by: this call's own name is the one Set was
  // last given.
  bool Holds(const engine::Animator& animator, bool value) const {
    return &animator == animator_ && value == value_ && animator.parameterStamp() == stamp_;
  }

 private:
  const engine::Animator* animator_ = nullptr;  // none: nothing known to be held
  engine::Animator::ParameterStamp stamp_;
  bool value_ = false;
};

// The renderer's own material, as Renderer::material() gives it (made on first use), read
// without taking a share of it: the slot keeps it.
inline engine::Material* OwnMaterialOf(engine::Renderer& renderer) {
  if (renderer.ownsMaterial()) return renderer.sharedMaterials().front().get();
  return renderer.material().get();
}

// A value written to a material parameter (keyed by the value it was worked out from).
template <class V>
class WrittenMaterialValue {
 public:
  // Whether `material` still holds what the last Remember left for `value`.
  bool Holds(const engine::Material* material, const V& value) const {
    return material && material == material_ && material->stamp() == stamp_ &&
           engine::SameBits(value, value_);
  }
  // Call right after writing `value` to `material`.
  void Remember(const engine::Material* material, const V& value) {
    material_ = material;
    stamp_ = material ? material->stamp() : 0;
    value_ = value;
  }

 private:
  const engine::Material* material_ = nullptr;
  uint64_t stamp_ = 0;
  V value_{};
};
