/*
 * Runs an element between its two end states and passes a completion callback down a chain. MoveIn
 * and MoveOut store a callback and call the kind's start method; the stepped base then counts down
 * the delay, advances progressRatioToIn in Update and calls MoveInComplete or MoveOutComplete on
 * arrival. Arriving in starts the chained elements, whereas arriving out only calls back. The
 * SetTo jumps bypass the run and place the whole chain directly.
 */
#include "ui/transition_element.h"

#include <algorithm>
#include <string>

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"

void TransitionElement::SetToInPosition() {
  // In a chain from A to B and back to A, the second visit to A ends here instead of recursing
  // without end.
  if (placing_) return;
  placing_ = true;
  currentState = ETransitionState::IN;
  for (const auto& ref : chainTransitionInElements)
    if (TransitionElement* e = ref.get()) e->SetToInPosition();
  placing_ = false;
}

void TransitionElement::SetToOutPosition() {
  if (placing_) return;
  placing_ = true;
  currentState = ETransitionState::OUT;
  for (const auto& ref : chainTransitionInElements)
    if (TransitionElement* e = ref.get()) e->SetToOutPosition();
  placing_ = false;
}

void TransitionElement::MoveIn(Callback callback) {
  // The new callback is neither kept nor called when locked, and one stored earlier stays in
  // place.
  if (lockMoveIn) return;
  OnMoveInComplete = std::move(callback);
  StartMovingIn();
}

void TransitionElement::MoveOut(Callback callback) {
  OnMoveOutComplete = std::move(callback);
  StartMovingOut();
}

float TransitionElement::GetTransitionInTime(int depth) const {
  if (depth >= MAX_DEPTH_BEFORE_CONSIDERING_IT_RECURSION) {
    engine::Log::Error(
        "Max Chain TransistionElement depth exceeded! Is there a cyclic reference? Object [" +
        (gameObject() ? gameObject()->name() : std::string()) + "]");
    return 0.f;
  }
  float longest = 0.f;
  for (const auto& ref : chainTransitionInElements)
    if (const TransitionElement* e = ref.get())
      longest = std::max(longest, e->GetTransitionInTime(depth + 1));
  // Branches run side by side, so only the longest counts: delay 0.5, time 1 and branches of 0.25
  // and 2 give 3.5.
  return startDelayIn + transitionTimeIn + longest;
}

void TransitionElement::MoveInComplete() {
  std::vector<engine::Ref<TransitionElement>> chain;
  for (const auto& ref : chainTransitionInElements)
    if (ref) chain.push_back(ref);
  if (chain.empty()) {
    // The callback stays stored; a copy is called so that it may replace itself.
    if (Callback cb = OnMoveInComplete) cb(this);
    return;
  }
  float longest = 0.f;
  for (const auto& ref : chain) longest = std::max(longest, ref->GetTransitionInTime(0));
  // Taken out first: the callback must never be called twice, even if a branch arrives at once.
  Callback inherited = std::move(OnMoveInComplete);
  OnMoveInComplete = nullptr;
  bool heirFound = false;
  for (const auto& ref : chain) {
    TransitionElement* e = ref.get();
    if (!e) continue;
    // Of branches lasting 1 and 2.5 seconds the second inherits the callback; on a tie, the first
    // in the list does. The callback's argument is then the element that finishes, not the one
    // MoveIn was called on.
    bool isHeir = !heirFound && engine::Mathf::Approximately(e->GetTransitionInTime(0), longest);
    if (isHeir) heirFound = true;
    if (e->lockMoveIn) continue;
    e->OnMoveInComplete = isHeir ? std::move(inherited) : nullptr;
    e->StartMovingIn();
  }
}

void TransitionElement::MoveOutComplete() {
  if (Callback cb = OnMoveOutComplete) cb(this);
}

// ---------------------------------------------------------------------------------------------

SteppedTransitionElement::SteppedTransitionElement() {
  // At rest until a run starts: the frame walk passes it by.
  SetUpdateQuiet(true);
}

void SteppedTransitionElement::SetMoving(bool moving) {
  isMoving = moving;
  SetUpdateQuiet(!moving);
}

void SteppedTransitionElement::StartMovingIn() {
  SetMoving(true);
  isDirectionIn = true;
  currentDuration = transitionTimeIn;
  currentEasing = easingIn;
  delayTimer = startDelayIn;
  currentState = ETransitionState::MOVING_IN;
}

// progressRatioToIn is left as it stands, so a reversal continues from the present place: from
// 0.4, a 0.5 second exit takes 0.2 seconds after its delay.
void SteppedTransitionElement::StartMovingOut() {
  SetMoving(true);
  isDirectionIn = false;
  currentDuration = transitionTimeOut;
  currentEasing = easingOut;
  delayTimer = startDelayOut;
  currentState = ETransitionState::MOVING_OUT;
}

void SteppedTransitionElement::SetToInPosition() {
  SetMoving(false);
  ApplyProgress(1.f);
  progressRatioToIn = 1.f;
  TransitionElement::SetToInPosition();
}

void SteppedTransitionElement::SetToOutPosition() {
  SetMoving(false);
  ApplyProgress(0.f);
  progressRatioToIn = 0.f;
  TransitionElement::SetToOutPosition();
}

void SteppedTransitionElement::Update() {
  if (!isMoving) return;
  float dt = engine::Time::deltaTime();
  if (delayTimer > 0.f) {
    // The frame that ends the delay does not advance the run.
    delayTimer -= dt;
    return;
  }
  // A zero duration arrives in a single step; with 0.5 seconds, a frame of 0.1 covers 0.2 of the
  // way.
  float step = currentDuration > 0.f ? dt / currentDuration : 1.f;
  progressRatioToIn = engine::Mathf::Clamp01(progressRatioToIn + (isDirectionIn ? step : -step));
  ApplyProgress(engine::Mathf::Clamp01(Easings::Interpolate(progressRatioToIn, currentEasing)));
  if (isDirectionIn && progressRatioToIn >= 1.f) {
    currentState = ETransitionState::IN;
    // State and rest are settled before the completion call, since a callback may start a new run,
    // which a later SetMoving(false) would stop.
    SetMoving(false);
    MoveInComplete();
  } else if (!isDirectionIn && progressRatioToIn <= 0.f) {
    currentState = ETransitionState::OUT;
    SetMoving(false);
    MoveOutComplete();
  }
}
