// Fades an element between full opacity (as authored) and none: the canvas group on its object
// when there is one, otherwise its graphic and label.
#pragma once

#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "ui/transition_element.h"

class FadeIn : public TransitionElement {
 public:
  void StartMovingIn() override;
  void StartMovingOut() override;
  void SetToInPosition() override;
  void SetToOutPosition() override;

  // The per-frame receiver of the fade.
  void SetAlpha(float value, bool isDone);

  // Fades out while its menu moves in, and back.
  bool doInvert = false;
  float fullAlpha = 1.f;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Graphic> fadeableGraphic;
  engine::Ref<engine::Label> text;

 protected:
  void Awake() override;

 private:
  void StartFade(float from, float to, float delay, float duration, Easings::Functions easing);

  // The fade that the running (or waiting) routine carries out.
  struct Fade {
    float from = 0.f;
    float to = 0.f;
    float duration = 0.f;
    Easings::Functions easing = Easings::Functions::Linear;
  };
  Fade fade_;
};
