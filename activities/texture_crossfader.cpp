#include "activities/texture_crossfader.h"

#include "engine/same_bits.h"

void TextureCrossfader::SetBlend(float value) {
  // The same value through the same renderer, with no material or slot changed anywhere since:
  // its own material is made already and holds the value.
  if (leftMark_.Unchanged() && renderer.lifetime() == leftRenderer_ &&
      engine::SameBits(value, leftValue_))
    return;
  engine::Renderer* r = renderer.get();
  if (!r) return;
  std::shared_ptr<engine::Material> m = r->material();
  if (m && !blendWritten_.Holds(m.get(), value)) {
    m->SetFloat("_Blend", value);
    blendWritten_.Remember(m.get(), value);
  }
  leftValue_ = value;
  if (leftRenderer_ != renderer.lifetime()) leftRenderer_ = renderer.lifetime();
  leftMark_.Mark();
}
