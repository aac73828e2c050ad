// A camera route: a spline path on the same object, flown in a given time with an easing each
// way and a field-of-view blend from its start to its end.
#pragma once

#include "core/easings.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/spline_path.h"
#include "presentation/cm_object.h"

class CMTransition : public CMObject {
 public:
  // --- Editor data
  engine::Ref<engine::SplinePath> path;  // taken from the same object on creation
  float transitionTime = 2.f;            // seconds for the whole path
  Easings::Functions forwardEasing = Easings::Functions::CubicEaseInOut;
  Easings::Functions reverseEasing = Easings::Functions::CubicEaseInOut;
  int startFOV = 45;  // degrees
  int endFOV = 45;

  ECMObjectType CMType() const override { return ECMObjectType::TRANSITION; }

  // The path's first / last point; the object's own position without a path.
  engine::Vector3 GetStartPos() const;
  engine::Vector3 GetEndPos() const;
  // The path's point at a normalised position (outside 0..1 it goes on past the ends).
  engine::Vector3 PointAt(float normalised) const;

 protected:
  void Awake() override;
};
