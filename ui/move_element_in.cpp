#include "ui/move_element_in.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"

void MoveElementIn::StartMovingIn() {
  if (me) engine::Log::Notice("Welkor StartMovingIn");
  SteppedTransitionElement::StartMovingIn();
}

void MoveElementIn::StartMovingOut() {
  if (me) engine::Log::Notice("Welkor StartMovingOut");
  SteppedTransitionElement::StartMovingOut();
}

void MoveElementIn::SetToInPosition() {
  if (me) engine::Log::Notice("Welkor SetToInPosition");
  SteppedTransitionElement::SetToInPosition();
}

void MoveElementIn::SetToOutPosition() {
  if (me) engine::Log::Notice("Welkor SetToOutPosition");
  SteppedTransitionElement::SetToOutPosition();
}

void MoveElementIn::EnsureRectTrans() {
  if (lookedUp_) return;
  lookedUp_ = true;
  rectTrans = GetComponent<engine::UIElement>();
}

void MoveElementIn::SetTransPos(float x, float y, float z) {
  EnsureRectTrans();
  // An interface element is placed by its object's position within its parent, so the anchored
  // position and the local position are the same value here.
  transform()->SetLocalPosition({x, y, z});
}

void MoveElementIn::ApplyProgress(float eased) {
  engine::Vector3 p = engine::Vector3::LerpUnclamped(outPosition, inPosition, eased);
  SetTransPos(p.x, p.y, p.z);
}
