/*
 * Turns touches into press and click callbacks on the topmost interface element or its nearest
 * ancestor with a handler. Each frame the input module casts a new touch once, remembers its click
 * target per finger, then dispatches the press; when the touch ends, a second cast must find the
 * same target before the click handler runs. The static functions perform single steps of this
 * without using the per-finger list. Canvas groups take part through the graphic's hit test.
 */
#include "engine/ui_widgets.h"

#include <algorithm>
#include <vector>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/transform.h"

namespace engine {

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
  if (!UIElement::IsRaycastHit(screenPoint)) return false;
  // The walk starts at the graphic's own object, and one enabled group that lets rays through is
  // enough to reject the hit; a blocking group nearer or farther up does not override it.
  for (const Transform* t = transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

namespace {

template <class Handler>
Handler* FirstEnabledHandler(GameObject* go) {
  for (const auto& c : go->components()) {
    if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
    if (auto* handler = dynamic_cast<Handler*>(c.get())) return handler;
  }
  return nullptr;
}

bool DispatchPointerDownOn(const std::vector<UIRaycastResult>& hits, int pointerId,
                           Vector2 screenPoint) {
  if (hits.empty()) return false;
  // The handler is looked up from the topmost element towards the root.
  Ref<GameObject> top(hits.front().gameObject);
  for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
      if (auto* handler = dynamic_cast<IPointerDownHandler*>(c.get())) {
        // The event names the object that carries the handler, which may be an ancestor of the one
        // hit. Returning straight after the call keeps the loops from reading components or
        // parents the handler may have changed.
        PointerEventData data{pointerId, screenPoint, go};
        handler->OnPointerDown(data);
        return true;
      }
    }
  }
  return false;
}

GameObject* ClickTargetOf(const std::vector<UIRaycastResult>& hits) {
  if (hits.empty()) return nullptr;
  for (Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
    if (FirstEnabledHandler<IPointerClickHandler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

}  // namespace

bool PointerInputModule::DispatchPointerDown(int pointerId, Vector2 screenPoint) {
  return DispatchPointerDownOn(EventSystem::RaycastAll(screenPoint), pointerId, screenPoint);
}

GameObject* PointerInputModule::FindClickTarget(Vector2 screenPoint) {
  return ClickTargetOf(EventSystem::RaycastAll(screenPoint));
}

bool PointerInputModule::DispatchPointerClick(GameObject* target, int pointerId,
                                              Vector2 screenPoint) {
  if (!target) return false;
  auto* handler = FirstEnabledHandler<IPointerClickHandler>(target);
  if (!handler) return false;
  handler->OnPointerClick(PointerEventData{pointerId, screenPoint, target});
  return true;
}

PointerInputModule::PointerInputModule() {
  // Storage for the first presses, taken with the module rather than on the first touch.
  pressed_.reserve(4);
  hits_.reserve(8);
}

void PointerInputModule::Update() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Began) {
      // The click target is taken before the press handler runs, which may change the screen;
      // until then one cast serves both.
      EventSystem::RaycastAll(touch.position, hits_);
      GameObject* target = ClickTargetOf(hits_);
      auto at = std::find_if(pressed_.begin(), pressed_.end(),
                             [&](const Pressed& p) { return p.fingerId == touch.fingerId; });
      // A finger keeps one entry: a second Began without an end in between replaces the old
      // target.
      if (at != pressed_.end())
        at->downOn = Ref<GameObject>(target);
      else
        pressed_.push_back({touch.fingerId, Ref<GameObject>(target)});
      DispatchPointerDownOn(hits_, touch.fingerId, touch.position);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      auto at = std::find_if(pressed_.begin(), pressed_.end(),
                             [&](const Pressed& p) { return p.fingerId == touch.fingerId; });
      if (at == pressed_.end()) continue;
      // Copied out because erase invalidates the entry, which is gone before the click handler
      // runs.
      Ref<GameObject> downOn = at->downOn;
      pressed_.erase(at);
      if (touch.phase == TouchPhase::Canceled || !downOn) continue;
      EventSystem::RaycastAll(touch.position, hits_);
      if (ClickTargetOf(hits_) == downOn.get())
        DispatchPointerClick(downOn.get(), touch.fingerId, touch.position);
    }
  }
}

void Button::OnPointerClick(const PointerEventData&) {
  // Target selection does not look at this flag, so a non-interactable button still takes the
  // click and no ancestor receives it.
  if (interactable && isActiveAndEnabled()) onClick.Raise();
}

}  // namespace engine
