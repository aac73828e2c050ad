// Moves and sizes a screen element's rectangle together between its out and in values.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "ui/transition_element.h"

class RectTransResizeIn : public SteppedTransitionElement {
 public:
  // Puts position and size at progress p between out (0) and in (1).
  void SetProgress(float p);
  // Looks the layout rectangle up once; an object without one is reported once.
  void EnsureRectTrans();

  engine::Vector3 inPosition;
  engine::Vector2 inSize;
  engine::Vector3 outPosition;
  engine::Vector2 outSize;
  engine::Ref<engine::UIElement> rectTrans;

 protected:
  void ApplyProgress(float eased) override { SetProgress(eased); }

 private:
  bool lookedUp_ = false;
};
