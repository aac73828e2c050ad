// Small rectangle arithmetic for layouts.
#pragma once

#include "engine/ui.h"

class OtherExtensions {
 public:
  // x and y are the smaller of the two rectangles', width and height the larger of theirs (not
  // the covering rectangle: the debug menu's button grid relies on this).
  static engine::Rect Combine(engine::Rect rect, engine::Rect other);
};
