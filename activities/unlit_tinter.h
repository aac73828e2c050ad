// Tints the scenery and the water of the telling-time room by one blend value: 0 is day, 1 dusk
// and dawn, 2 night. It writes the shared materials, so every object using them changes, and sets
// them back when it is disabled or the game quits.
#pragma once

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
};
