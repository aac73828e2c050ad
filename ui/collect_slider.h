// The slide-to-collect control of the level-complete menu: once it has moved in, the child drags
// its handle to the right end to collect; a handle let go slides back to the left end. A mask
// over the label narrows as the handle moves right.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"

class HopWobbleObject;
class TransitionElement;

class CollectSlider : public engine::Component {
 public:
  // Interface units; the interface is laid out for a screen 1,440 units high.
  static constexpr float UI_CONSTANT_SCREEN_HEIGHT = 1440.f;
  static constexpr float COLLECT_SLIDER_THRESHOLD = 180.f;
  static constexpr float COLLECT_SLIDER_IN_POS = 200.f;
  static constexpr float COLLECT_SLIDER_START_POS = 0.f;
  static constexpr float COLLECT_SLIDER_OUT_POS = -200.f;

  // The control's in-time.
  float TransitionInTime() const;
  void ShowCollectSlider();
  void HideCollectSlider(bool doImmediate);
  // The delayed end of the move-in: from here the control accepts a slide.
  void OnCollectSliderMovedIn();
  void OnCollectSliderMovedOut(TransitionElement* element);
  void SetSliderHopsEnabled(bool doEnable);
  // Puts the handle at `xPos` within the ends, and the mask after it.
  void SetCollectSliderXPos(float xPos);
  void UpdateSliderTextMaskSize();
  // Each drag event of the handle.
  void OnCollectSliderDragged(const engine::PointerEventData& eventData);
  void OnCollectSliderConfirmed();

  std::function<void()> OnSliderConfirmedCallback;
  engine::Ref<TransitionElement> collectSliderTransition;
  engine::Ref<TransitionElement> collectSliderTextMaskTransition;
  std::vector<engine::Ref<HopWobbleObject>> sliderHops;
  engine::Ref<engine::UIElement> collectSliderTrans;  // the handle
  engine::Ref<engine::UIElement> sliderTextMaskTrans;
  bool wasDragging = false;
  engine::Vector2 dragStartPos;
  bool isWaitingForCollectSlider = false;

 protected:
  void Update() override;

 private:
  float HandleX() const;
};
