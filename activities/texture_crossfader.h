// Crossfades the sky between its day, dusk-and-dawn and night looks by one blend value (0 to 2),
// on its renderer's own material.
#pragma once

#include "activities/written_values.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"

class TextureCrossfader : public engine::Component {
 public:
  // Sets "_Blend" on the renderer's own material.
  void SetBlend(float value);

  engine::Ref<engine::Renderer> renderer;  // its own object's, taken on creation

 private:
  WrittenMaterialValue<float> blendWritten_;  // set every frame of the room

 protected:
  void Awake() override { renderer = GetComponent<engine::Renderer>(); }
};
