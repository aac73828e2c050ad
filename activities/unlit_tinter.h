// Tints the scenery and the water of the telling-time room by one blend value: 0 is day, 1 dusk
// and dawn, 2 night. It writes the shared materials, so every object using them changes, and sets
// them back when it is disabled or the game quits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

class UnlitTinter : public engine::Component {
 public:
  void SetBlend(float value);
  // "_Tint" white on the unlit materials and "_WaterColor" the day's water on the water ones.
  void ResetMaterial();

  // Editor data.
  std::string shaderName;  // the unlit shader tinted through "_Tint"
  engine::Color color1, color2, color3;
  std::string waterShaderName;  // the water shader coloured through "_WaterColor"
  engine::Color waterColor1, waterColor2, waterColor3;
  // Every renderer in the component's hierarchy, collected on creation.
  std::vector<engine::Ref<engine::Renderer>> renderers;

 protected:
  void Awake() override;
  void OnDisable() override { ResetMaterial(); }
  void OnApplicationQuit() override { ResetMaterial(); }

 private:
  // Sets the tint on the unlit materials and the water colour on the water ones.
  void Apply(engine::Color tint, engine::Color water);

  // What the last Apply wrote, and beside `renderers` the material each one had and its stamp
  // after the write: a material that still holds it is passed by (the blend is set every frame).
  struct Left {
    const engine::Material* material = nullptr;
    uint64_t stamp = 0;
  };
  engine::Color appliedTint_, appliedWater_;
  std::string appliedShaderName_, appliedWaterShaderName_;
  std::vector<Left> left_;
  // When a pass last ended (engine::Material::Changes) and the list it went through: while both
  // stand, the same write finds every renderer as that pass left it.
  uint64_t passedAt_ = ~uint64_t{0};  // none yet
  std::vector<engine::Ref<engine::Renderer>> passedRenderers_;
  bool SameRenderersAsPassed() const;
};
