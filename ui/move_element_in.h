// Slides a screen element between its out and in positions.
#pragma once

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "ui/transition_element.h"

class MoveElementIn : public SteppedTransitionElement {
 public:
  void StartMovingIn() override;
  void StartMovingOut() override;
  void SetToInPosition() override;
  void SetToOutPosition() override;

  void SetTransPos(float x, float y, float z);
  // Looks the layout rectangle up once; none when the object has none.
  void EnsureRectTrans();

  engine::Vector3 inPosition;
  engine::Vector3 outPosition;
  bool me = false;  // logs the four operations
  engine::Ref<engine::UIElement> rectTrans;

 protected:
  void ApplyProgress(float eased) override;

 private:
  bool lookedUp_ = false;
};
