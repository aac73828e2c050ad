// Drag events of the interface. A touch that goes down on an element picks the first enabled drag
// handler on the topmost hit or its parents; every later frame in which that finger moves, the
// handler hears it with the pointer's position; lifting the finger ends the drag.
//
//   engine::CreateGameObject("EventSystem")->AddComponent<engine::DragInputModule>();
//   auto* trigger = handle->AddComponent<engine::DragEventTrigger>();
//   trigger->onDrag.Add(this, &Slider::OnHandleDragged);
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

namespace engine {

// Implemented by components that follow a drag that began on their element (or on an element
// below them in the hierarchy).
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// A drag handler that hands every drag event to its listeners: the binding an interface editor
// sets between an element and the component that reacts to it.
class DragEventTrigger : public Component, public IDragHandler {
 public:
  Event<const PointerEventData&> onDrag;
  void OnDrag(const PointerEventData& eventData) override { onDrag.Raise(eventData); }

 protected:
  bool TakesPartInFrames() const override { return false; }
};

// Put once in the interface scene, beside the pointer input module.
class DragInputModule : public Component {
 public:
  // Starts a drag for a finger that went down at a screen point; answers whether a handler took
  // it. A finger already dragging starts over.
  bool BeginDrag(int pointerId, Vector2 screenPoint);
  // The finger moved: its handler hears the new position (nothing when it did not move or its
  // handler is gone or disabled).
  void Drag(int pointerId, Vector2 screenPoint);
  void EndDrag(int pointerId);
  int activeDragCount() const { return static_cast<int>(drags_.size()); }

 protected:
  void Update() override;
  void OnDisable() override { drags_.clear(); }

 private:
  struct ActiveDrag {
    int pointerId = 0;
    Ref<Component> handler;
    Vector2 last;
  };
  std::vector<ActiveDrag> drags_;
};

}  // namespace engine
