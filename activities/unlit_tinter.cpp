#include "activities/unlit_tinter.h"

#include "engine/gameobject.h"

void UnlitTinter::Awake() {
  renderers.clear();
  for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
    renderers.emplace_back(r);
}

void UnlitTinter::SetBlend(float value) {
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
  for (const auto& ref : renderers) {
    engine::Renderer* r = ref.get();
    std::shared_ptr<engine::Material> m = r ? r->sharedMaterial() : nullptr;
    if (!m) continue;
    if (m->shaderName() == shaderName)
      m->SetColor("_Tint", tint);
    else if (m->shaderName() == waterShaderName)
      m->SetColor("_WaterColor", water);
  }
}
