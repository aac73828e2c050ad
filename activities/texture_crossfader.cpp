/*
 * Writes the blend to the renderer's material, skipping a value that material already holds.
 */
#include "activities/texture_crossfader.h"

void TextureCrossfader::SetBlend(float value) {
  engine::Renderer* r = renderer.get();
  if (!r) return;
  engine::Material* m = OwnMaterialOf(*r);
  if (!m || blendWritten_.Holds(m, value)) return;
  m->SetFloat("_Blend", value);
  blendWritten_.Remember(m, value);
}
