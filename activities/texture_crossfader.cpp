#include "activities/texture_crossfader.h"

void TextureCrossfader::SetBlend(float value) {
  engine::Renderer* r = renderer.get();
  if (!r) return;
  std::shared_ptr<engine::Material> m = r->material();
  if (!m || blendWritten_.Holds(m.get(), value)) return;
  m->SetFloat("_Blend", value);
  blendWritten_.Remember(m.get(), value);
}
