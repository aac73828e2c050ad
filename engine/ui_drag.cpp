/*
 * Turns the frame's touches into drag events. Update sends each touch by its phase to BeginDrag,
 * Drag or EndDrag, which share drags_, holding at most one entry per finger. The handler is chosen
 * once, at the press, so later movement reaches it even after the finger leaves its element.
 */
#include "engine/ui_drag.h"

#include <algorithm>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "engine/ui.h"

namespace engine {

namespace {

// The first enabled drag handler on the topmost element hit at the point, or on its parents.
Component* FindDragHandler(Vector2 screenPoint) {
  std::vector<UIRaycastResult> hits = EventSystem::RaycastAll(screenPoint);
  // Only the topmost hit is searched: if neither it nor its parents have a handler, elements
  // beneath it get no drag.
  if (hits.empty()) return nullptr;
  for (Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && !c->IsDestroying() && dynamic_cast<IDragHandler*>(c.get()))
        return c.get();
  return nullptr;
}

}  // namespace

bool DragInputModule::BeginDrag(int pointerId, Vector2 screenPoint) {
  // Removing the old entry first keeps one per finger, even when no new handler is found.
  EndDrag(pointerId);
  Component* handler = FindDragHandler(screenPoint);
  if (!handler) return false;
  drags_.push_back({pointerId, Ref<Component>(handler), screenPoint});
  return true;
}

void DragInputModule::Drag(int pointerId, Vector2 screenPoint) {
  auto it = std::find_if(drags_.begin(), drags_.end(),
                         [&](const ActiveDrag& d) { return d.pointerId == pointerId; });
  if (it == drags_.end() || it->last == screenPoint) return;
  // Stored before the handler is checked, so movement while it is disabled is not replayed later.
  it->last = screenPoint;
  Component* c = it->handler.get();
  if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) return;
  PointerEventData data{pointerId, screenPoint, c->gameObject()};
  // The handler may end this very drag (or start others): nothing here is used after the call.
  dynamic_cast<IDragHandler*>(c)->OnDrag(data);
}

void DragInputModule::EndDrag(int pointerId) {
  std::erase_if(drags_, [&](const ActiveDrag& d) { return d.pointerId == pointerId; });
}

void DragInputModule::Update() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch touch = Input::GetTouch(i);
    switch (touch.phase) {
      case TouchPhase::Began:
        BeginDrag(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Drag(touch.fingerId, touch.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        // Deliver the final position before the entry goes: last at (10, 10), lifted at (14, 10),
        // gives one more OnDrag.
        Drag(touch.fingerId, touch.position);
        EndDrag(touch.fingerId);
        break;
    }
  }
}

}  // namespace engine
