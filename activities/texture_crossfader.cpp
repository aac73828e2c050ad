#include "activities/texture_crossfader.h"

void TextureCrossfader::SetBlend(float value) {
  engine::Renderer* r = renderer.get();
  if (!r) return;
  if (std::shared_ptr<engine::Material> m = r->material()) m->SetFloat("_Blend", value);
}
