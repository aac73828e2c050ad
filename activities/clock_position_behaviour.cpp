/*
 * Times how long the hand rests near one number by adding up frame time on each move callback, and
 * raises the selection event when the limit is reached or the finger lets go.
 */
#include "activities/clock_position_behaviour.h"

#include "activities/clock_hand_control.h"
#include "engine/gameobject.h"
#include "engine/time.h"

void ClockPositionBehaviour::Start() {
  ClockHandControl* hand = GetComponent<ClockHandControl>();
  clockHandControl = engine::Ref<ClockHandControl>(hand);
  if (!hand) return;
  hand->AddMoveCallback(this, &ClockPositionBehaviour::MoveCallback);
  hand->AddReleaseCallback(this, &ClockPositionBehaviour::ReleaseCallback);
}

void ClockPositionBehaviour::MoveCallback(ClockHandControl* hand) {
  if (!hand) return;
  const int nearest = hand->NearestClockNumber();
  if (nearest != holdPosition) {
    // The frame of the change does not count.
    holdPosition = nearest;
    pointedPosition = -1;
    holdTime = 0.f;
    return;
  }
  if (holdPosition == pointedPosition) return;
  holdTime += engine::Time::deltaTime();
  // With a limit of 1.5 and moves 0.5 s apart, the third counted move raises the event; storing
  // the number then stops repeats while the hand rests.
  if (holdTime >= maxHoldTime) {
    onPositionSelectedEvent.Raise(hand);
    pointedPosition = holdPosition;
  }
}

void ClockPositionBehaviour::ReleaseCallback(ClockHandControl* hand) {
  if (!hand) return;
  pointedPosition = hand->NearestClockNumber();
  onPositionSelectedEvent.Raise(hand);
}
