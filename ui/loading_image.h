// The loading overlay of the start-up: shown as the sound splash leaves, hidden by the first
// room when it has started (which unloads the start-up scene once the overlay has moved out).
#pragma once

#include "ui/menu_base.h"

class LoadingImage : public MenuBase {
 public:
  void OnShow() override;
  // Ignored while a hide is under way: the overlay moves out once.
  void OnHide() override;
  void WaitAFrameThenMoveOut();
  void OnHideComplete();

  bool isHiding = false;

 protected:
  // A pending hide dies with the overlay's switching off, so it can be hidden again later.
  void OnDisable() override;
};
