#include "ui/fade_in.h"

#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"

void FadeIn::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    fullAlpha = group->alpha;
    return;
  }
  fadeableGraphic = GetComponent<engine::Graphic>();
  text = GetComponent<engine::Label>();
  if (engine::Label* label = text.get()) {
    fullAlpha = label->alpha();
  } else if (engine::Graphic* graphic = fadeableGraphic.get()) {
    fullAlpha = graphic->alpha();
  }
}

void FadeIn::StartFade(float from, float to, float delay, float duration,
                       Easings::Functions easing) {
  StopAllCoroutines();
  // Kept here rather than in the calls, so that each call carries only the element and fits in
  // its own storage: no allocation per fade. Both run as this element's routines, which end
  // with it and with the next StopAllCoroutines, so `this` is alive whenever they run and a
  // later fade's values never reach an earlier one.
  fade_ = {from, to, duration, easing};
  MonobehavioursExtensions::PlayDelayed(
      this,
      [this] {
        MonobehavioursExtensions::Interpolate(
            this, fade_.duration, [this](float value, bool finished) { SetAlpha(value, finished); },
            fade_.from, fade_.to, fade_.easing);
      },
      delay);
}

void FadeIn::StartMovingIn() {
  currentState = ETransitionState::MOVING_IN;
  currentDuration = transitionTimeIn;
  currentEasing = easingIn;
  StartFade(0.f, fullAlpha, startDelayIn, transitionTimeIn, easingIn);
}

void FadeIn::StartMovingOut() {
  currentState = ETransitionState::MOVING_OUT;
  currentDuration = transitionTimeOut;
  currentEasing = easingOut;
  StartFade(fullAlpha, 0.f, startDelayOut, transitionTimeOut, easingOut);
}

void FadeIn::SetToInPosition() {
  StopAllCoroutines();
  SetAlpha(fullAlpha, false);
  TransitionElement::SetToInPosition();
}

void FadeIn::SetToOutPosition() {
  StopAllCoroutines();
  SetAlpha(0.f, false);
  TransitionElement::SetToOutPosition();
}

void FadeIn::SetAlpha(float value, bool isDone) {
  engine::CanvasGroup* group = canvasGroup.get();
  engine::Graphic* graphic = fadeableGraphic.get();
  engine::Label* label = text.get();
  if (!group && !graphic && !label) return;
  float applied = doInvert ? fullAlpha - value : value;
  if (graphic) graphic->SetAlpha(applied);
  if (group) group->alpha = applied;
  if (label) label->SetAlpha(applied);
  if (!isDone) return;
  if (currentState == ETransitionState::MOVING_IN) {
    currentState = ETransitionState::IN;
    MoveInComplete();
  } else {
    currentState = ETransitionState::OUT;
    MoveOutComplete();
  }
}
