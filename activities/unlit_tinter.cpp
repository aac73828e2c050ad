/*
 * Turns one blend value into a tint and a water colour and writes them to the first shared
 * material of each collected renderer, choosing the property by shader name. As this may run every
 * frame, Apply skips the whole pass when nothing has changed, and otherwise skips single materials
 * that still hold the write.
 */
#include "activities/unlit_tinter.h"

#include <memory>
#include <vector>

#include "activities/written_values.h"
#include "engine/gameobject.h"

namespace {
// Gives the reference in Apply an empty list to bind to when a renderer is gone.
const std::vector<std::shared_ptr<engine::Material>> kNoMaterials;
}  // namespace

void UnlitTinter::Awake() {
  renderers.clear();
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
    renderers.emplace_back(r);
}

void UnlitTinter::SetBlend(float value) {
  // Two spans that meet at the second colours: 0.5 is halfway from first to second, 1.5 halfway
  // from second to third. Values outside 0 to 2 are clamped to the end colours.
  if (value <= 1.f) {
    const float t = engine::Mathf::Clamp01(value);
    Apply(color1 + (color2 - color1) * t, waterColor1 + (waterColor2 - waterColor1) * t);
  } else {
    const float t = engine::Mathf::Clamp01(value - 1.f);
    Apply(color2 + (color3 - color2) * t, waterColor2 + (waterColor3 - waterColor2) * t);
  }
}

void UnlitTinter::ResetMaterial() { Apply(engine::Color::white(), waterColor1); }

void UnlitTinter::Apply(engine::Color tint, engine::Color water) {
  // The shader names belong to the comparison because they decide which materials are written.
  const bool sameWrite = engine::SameBits(tint, appliedTint_) &&
                         engine::SameBits(water, appliedWater_) &&
                         SameText(shaderName, appliedShaderName_) &&
                         SameText(waterShaderName, appliedWaterShaderName_);
  if (!sameWrite) {
    appliedTint_ = tint;
    appliedWater_ = water;
    appliedShaderName_ = shaderName;
    appliedWaterShaderName_ = waterShaderName;
  }
  // Every renderer was left holding this write and nothing drawn has changed since.
  if (sameWrite && passedAt_ == engine::Material::Changes() && SameRenderersAsPassed()) return;
  const size_t count = renderers.size();
  if (left_.size() < count) left_.resize(count);
  // Writing a material touches neither list.
  const engine::Ref<engine::Renderer>* refs = renderers.data();
  Left* lefts = left_.data();
  for (size_t i = 0; i < count; ++i) {
    engine::Renderer* r = refs[i].get();
    // The first shared material, read without taking a share of it.
    const auto& slots = r ? r->sharedMaterials() : kNoMaterials;
    engine::Material* m = slots.empty() ? nullptr : slots.front().get();
    Left& left = lefts[i];
    if (sameWrite && m == left.material && (!m || m->stamp() == left.stamp)) continue;
    if (m) {
      if (m->shaderName() == shaderName)
        m->SetColor("_Tint", tint);
      else if (m->shaderName() == waterShaderName)
        m->SetColor("_WaterColor", water);
    }
    // The stamp is taken after the write, so this pass's own change is not mistaken for someone
    // else's.
    left = {m, m ? m->stamp() : 0};
  }
  passedAt_ = engine::Material::Changes();
  if (!SameRenderersAsPassed()) passedRenderers_ = renderers;
}

// Order counts too, since left_ is matched to renderers by index.
bool UnlitTinter::SameRenderersAsPassed() const {
  const size_t count = renderers.size();
  if (count != passedRenderers_.size()) return false;
  const engine::Ref<engine::Renderer>* now = renderers.data();
  const engine::Ref<engine::Renderer>* then = passedRenderers_.data();
  for (size_t i = 0; i < count; ++i)
    if (now[i].lifetime() != then[i].lifetime()) return false;
  return true;
}
