/*
 * Runs a drag handle that confirms once it is pulled far enough to the right. ShowCollectSlider
 * starts the move-in and schedules OnCollectSliderMovedIn, which sets isWaitingForCollectSlider;
 * without that flag, drags and the slide back do nothing. While it is set, drag events move the
 * handle and Update returns it to the left when no input is held. Handle moves go through
 * SetCollectSliderXPos, which clamps them and resizes the label mask.
 */
#include "ui/collect_slider.h"

#include <cmath>

#include "core/hop_wobble_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui_layout.h"
#include "ui/transition_element.h"

namespace {

// A finger on the screen or a key (or mouse button) down.
bool IsAnyInputHeld() {
  if (engine::Input::anyKey()) return true;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    engine::TouchPhase phase = engine::Input::GetTouch(i).phase;
    if (phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled) return true;
  }
  return false;
}

}  // namespace

float CollectSlider::TransitionInTime() const {
  const TransitionElement* t = collectSliderTransition.get();
  return t ? t->TransitionInTime() : 0.f;
}

// A missing handle reads as 0, which is below the threshold, so it cannot confirm.
float CollectSlider::HandleX() const {
  const engine::UIElement* handle = collectSliderTrans.get();
  return handle ? engine::UILayout::AnchoredX(*handle) : 0.f;
}

void CollectSlider::ShowCollectSlider() {
  SetSliderHopsEnabled(false);
  if (TransitionElement* t = collectSliderTransition.get()) t->MoveIn();
  SetCollectSliderXPos(COLLECT_SLIDER_START_POS);
  if (TransitionElement* mask = collectSliderTextMaskTransition.get()) mask->SetToOutPosition();
  // Without a transition the delay is 0.
  Invoke("OnCollectSliderMovedIn", TransitionInTime(), &CollectSlider::OnCollectSliderMovedIn);
}

void CollectSlider::HideCollectSlider(bool doImmediate) {
  TransitionElement* t = collectSliderTransition.get();
  if (t && t->CurentTransitionState() == TransitionElement::ETransitionState::OUT) return;
  // A hide during the move-in must not let the hidden control accept a slide afterwards.
  CancelInvoke("OnCollectSliderMovedIn");
  if (t) {
    if (doImmediate) {
      t->SetToOutPosition();
    } else {
      engine::Ref<CollectSlider> self(this);
      t->MoveOut([self](TransitionElement* element) {
        if (CollectSlider* me = self.get()) me->OnCollectSliderMovedOut(element);
      });
    }
  }
  isWaitingForCollectSlider = false;
}

void CollectSlider::OnCollectSliderMovedIn() {
  isWaitingForCollectSlider = true;
  SetSliderHopsEnabled(true);
}

void CollectSlider::OnCollectSliderMovedOut(TransitionElement* element) {
  (void)element;
  if (TransitionElement* t = collectSliderTransition.get()) t->SetToOutPosition();
}

void CollectSlider::SetSliderHopsEnabled(bool doEnable) {
  for (const auto& ref : sliderHops)
    if (HopWobbleObject* hop = ref.get()) hop->SetEnabled(doEnable);
}

void CollectSlider::SetCollectSliderXPos(float xPos) {
  if (engine::UIElement* handle = collectSliderTrans.get())
    engine::UILayout::SetAnchoredX(
        *handle, engine::Mathf::Clamp(xPos, COLLECT_SLIDER_OUT_POS, COLLECT_SLIDER_IN_POS));
  UpdateSliderTextMaskSize();
}

void CollectSlider::UpdateSliderTextMaskSize() {
  engine::UIElement* mask = sliderTextMaskTrans.get();
  if (!mask) return;
  // This comes to 200 minus the handle position: 200 at the centre and 0 at the right end, which
  // is raised to 1. Left of -120 the result exceeds 320 and the mask stays at that width.
  const float width = 2.f * COLLECT_SLIDER_IN_POS - (HandleX() - COLLECT_SLIDER_OUT_POS);
  engine::UILayout::SetWidth(*mask, engine::Mathf::Clamp(width, 1.f, 320.f));
}

void CollectSlider::Update() {
  if (!isWaitingForCollectSlider || IsAnyInputHeld()) return;
  // The next drag event then only records its position, so the handle does not leap by the
  // distance between two touches.
  wasDragging = false;
  // The speed is 200 units per second: from the start position 0 the handle reaches the left end
  // in one second.
  SetCollectSliderXPos(engine::Mathf::MoveTowards(
      HandleX(), COLLECT_SLIDER_OUT_POS, COLLECT_SLIDER_IN_POS * engine::Time::deltaTime()));
}

void CollectSlider::OnCollectSliderDragged(const engine::PointerEventData& eventData) {
  if (!isWaitingForCollectSlider) return;
  SetSliderHopsEnabled(false);
  if (!wasDragging) {
    dragStartPos = eventData.position;
    wasDragging = true;
  } else {
    const int screenHeight = engine::Screen::height();
    // Without a screen height there is no scale to read the drag by, and a position that is no
    // number reads as no move: the handle stays.
    if (screenHeight > 0) {
      // Both axes scale by the screen height: on a screen 720 pixels high, a drag of 50 pixels
      // moves the handle 100 units.
      const float moved = (eventData.position.x - dragStartPos.x) /
                          static_cast<float>(screenHeight) * UI_CONSTANT_SCREEN_HEIGHT;
      if (std::isfinite(moved)) SetCollectSliderXPos(HandleX() + moved);
    }
    // Each event measures from the one before, so distance dragged past an end is not stored up
    // and pulling back moves the handle at once.
    dragStartPos = eventData.position;
    UpdateSliderTextMaskSize();
  }
  if (HandleX() >= COLLECT_SLIDER_THRESHOLD) OnCollectSliderConfirmed();
}

void CollectSlider::OnCollectSliderConfirmed() {
  // Clearing the flag first stops further drag events from confirming again and Update from
  // pulling the handle back. The handle then snaps over the last stretch, from 180 or more to 200.
  isWaitingForCollectSlider = false;
  SetCollectSliderXPos(COLLECT_SLIDER_IN_POS);
  if (OnSliderConfirmedCallback) {
    auto callback = OnSliderConfirmedCallback;  // the callback may replace itself
    callback();
  }
}
