/*
 * Slides the overlay's elements in and out around the base menu's show and hide, with the steps of
 * a hide on timers that a new show cancels.
 */
#include "ui/loading_image.h"

void LoadingImage::OnShow() {
  MenuBase::OnShow();
  CancelInvoke();
  isHiding = false;
  SetElementsPositionOut();
  MoveElementsIn();
}

void LoadingImage::OnHide() {
  if (isHiding) return;
  isHiding = true;
  Invoke("WaitAFrameThenMoveOut", 0.05f, &LoadingImage::WaitAFrameThenMoveOut);
}

void LoadingImage::WaitAFrameThenMoveOut() {
  MoveElementsOut();
  // The base hide waits for the longest outward transition, so no element is cut off on its way.
  Invoke("OnHideComplete", GetMaxMoveElementTransitionOutTime(), &LoadingImage::OnHideComplete);
}

void LoadingImage::OnHideComplete() {
  isHiding = false;
  MenuBase::OnHide();
}

void LoadingImage::OnDisable() {
  CancelInvoke();
  isHiding = false;
}
