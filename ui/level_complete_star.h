// One star of the level-complete menu: it fills over a time, chimes just before it is full and
// may flash when the fill ends.
#pragma once

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class TransitionElement;

class LevelCompleteStar : public engine::Component {
 public:
  // Stops a running fill, empties the star and hides the flash.
  void Clear();
  // After `delay` seconds the star fills to `amount` over `time` seconds; the chime "CorrectChime"
  // sounds 0.1 s before the fill ends.
  void Fill(float amount, float time, float delay, bool doFlash);
  // The per-frame receiver of the fill.
  void InterpolateFill(float fillProgress, bool isFinished);
  // Shows the flash and plays its fade and scale outwards.
  void Flash();
  // The delayed end of the flash.
  void OnFlashComplete();

  engine::Ref<engine::Image> fillImage;
  engine::Ref<engine::Image> flashImage;
  engine::Ref<TransitionElement> flashImageFadeOut;
  engine::Ref<TransitionElement> flashImageScaleOut;
  bool doFlashWhenDone = false;
};
