// Reports a press of the primary pointer button on its own object (the nearest thing under the
// pointer, seen from the main camera) to plain subscribers.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/event.h"

class ClickControl : public engine::Component {
 public:
  engine::Event<> clickedEvent;

  // Subscribers bound to an owner are dropped when the owner goes.
  engine::HandlerId AddCallback(const engine::Object* owner, std::function<void()> onClicked);
  void RemoveCallback(engine::HandlerId id);
  template <class C>
  void AddCallback(C* owner, void (C::*onClicked)()) {
    clickedEvent.Add(owner, onClicked);
  }
  template <class C>
  void RemoveCallback(C* owner, void (C::*onClicked)()) {
    clickedEvent.Remove(owner, onClicked);
  }

 protected:
  void Update() override;
};
