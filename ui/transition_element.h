// One animated part of a screen: it runs between an "out" (hidden) and an "in" (shown) end state
// with its own delay, duration and easing for each direction, starts its chained elements when
// it has arrived in, and reports arrivals through completion callbacks. The kinds (fade, move,
// resize, rotate, scale) each drive one visual property.
#pragma once

#include <functional>
#include <vector>

#include "core/easings.h"
#include "engine/component.h"
#include "engine/object.h"

class TransitionElement : public engine::Component {
 public:
  enum class ETransitionState { IN = 0, MOVING_IN = 1, OUT = 2, MOVING_OUT = 3 };
  using Callback = std::function<void(TransitionElement*)>;

  int MAX_DEPTH_BEFORE_CONSIDERING_IT_RECURSION = 100;
  // The menu holding this element moves it in and out with the menu.
  bool DoTransitionWithParentMenu = false;
  float startDelayIn = 0.f;
  float transitionTimeIn = 1.f;
  Easings::Functions easingIn = Easings::Functions::SineEaseOut;
  float startDelayOut = 0.f;
  float transitionTimeOut = 0.5f;
  Easings::Functions easingOut = Easings::Functions::Linear;
  // Started when this element has arrived in.
  std::vector<engine::Ref<TransitionElement>> chainTransitionInElements;
  // Requests to move in are ignored while set; moving out is never locked.
  bool lockMoveIn = false;
  float currentDuration = 0.f;
  Easings::Functions currentEasing = Easings::Functions::Linear;
  ETransitionState currentState = ETransitionState::IN;
  Callback OnMoveInComplete;
  Callback OnMoveOutComplete;

  // The four operations every kind overrides.
  virtual void StartMovingIn() {}
  virtual void StartMovingOut() {}
  // Jump to an end at once, with no callback; chained elements follow their parent.
  virtual void SetToInPosition();
  virtual void SetToOutPosition();

  // Ignored entirely while the move-in is locked; otherwise keeps the callback and starts.
  void MoveIn(Callback callback = nullptr);
  void MoveOut(Callback callback = nullptr);
  // Arrival in: hands the in-callback to the longest branch of the chain (or calls it).
  void MoveInComplete();
  void MoveOutComplete();

  // Delay plus duration in, plus the longest in-time of the chained elements.
  float GetTransitionInTime(int depth) const;

  bool LockMoveIn() const { return lockMoveIn; }
  void SetLockMoveIn(bool value) { lockMoveIn = value; }
  ETransitionState CurentTransitionState() const { return currentState; }
  float TransitionInTime() const { return GetTransitionInTime(0); }
  // Moving out does not cascade, so chained elements do not count.
  float TransitionOutTime() const { return startDelayOut + transitionTimeOut; }
  // IN or MOVING_IN.
  bool IsShowing() const {
    return currentState == ETransitionState::IN || currentState == ETransitionState::MOVING_IN;
  }

 private:
  // Guards the position walk of a chain configured with a cycle.
  bool placing_ = false;
};

// Base of the kinds that step their run every frame (move, resize, rotate, scale).
// Its Update is passed by while no run is under way; every start of a run wakes it.
class SteppedTransitionElement : public TransitionElement {
 public:
  SteppedTransitionElement();
  void StartMovingIn() override;
  void StartMovingOut() override;
  void SetToInPosition() override;
  void SetToOutPosition() override;

  // Read only: set through the operations, which keep the element awake exactly while it moves.
  bool isMoving = false;
  bool isDirectionIn = true;
  // Where the element is between out (0) and in (1); kept across a change of direction.
  float progressRatioToIn = 0.f;
  float delayTimer = 0.f;

 protected:
  void Update() override;
  // Puts the driven property at out + (in - out) x eased.
  virtual void ApplyProgress(float eased) = 0;

 private:
  void SetMoving(bool moving);
};
