// The dwell selector on a clock hand: reports the hand once it has rested on one dial number
// for `maxHoldTime` seconds while the finger is on it, and on every release.
#pragma once

#include <functional>
#include <utility>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

class ClockHandControl;

class ClockPositionBehaviour : public engine::Component {
 public:
  using SelectedCallback = std::function<void(ClockHandControl*)>;

  float maxHoldTime = 1.5f;  // editor data
  float holdTime = 0.f;
  int holdPosition = -1;     // the nearest number the hand rests on
  int pointedPosition = -1;  // the number last reported; -1 since the hand moved on
  engine::Ref<ClockHandControl> clockHandControl;
  engine::Event<ClockHandControl*> onPositionSelectedEvent;

  template <class C>
  void AddOnPositionSelectedCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    onPositionSelectedEvent.Add(owner, method);
  }
  template <class C>
  void RemoveOnPositionSelectedCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    onPositionSelectedEvent.Remove(owner, method);
  }
  engine::HandlerId AddOnPositionSelectedCallback(SelectedCallback callback,
                                                  const engine::Object* owner = nullptr) {
    return onPositionSelectedEvent.Add(owner, std::move(callback));
  }
  void RemoveOnPositionSelectedCallback(engine::HandlerId id) {
    onPositionSelectedEvent.Remove(id);
  }

  void MoveCallback(ClockHandControl* hand);
  void ReleaseCallback(ClockHandControl* hand);

 protected:
  void Start() override;
};
