// One alpha (0 to 1) for every renderer colour, image, label and 3D text under an object; the
// object is deactivated at alpha 0 and activated again above it.
#pragma once

#include "engine/component.h"

class AlphaGroup : public engine::Component {
 public:
  float Alpha() const { return alpha; }
  void SetAlpha(float value);

  float alpha = 1.f;

 protected:
  bool TakesPartInFrames() const override { return false; }
};
