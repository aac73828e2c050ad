#include "engine/ui.h"

#include <algorithm>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

Rect UIElement::screenRect() const {
  const Transform* t = transform();
  Vector3 p = t->position();
  Vector3 s = t->lossyScale();
  float w = size.x * s.x, h = size.y * s.y;
  Rect r{p.x - pivot.x * w, p.y - pivot.y * h, w, h};
  // A negative scale mirrors the rectangle; keep its corners in order.
  if (r.width < 0) {
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

void UIElement::SetScreenRect(Rect r) {
  Transform* t = transform();
  Vector3 s = t->lossyScale();
  size = {s.x != 0.f ? r.width / s.x : r.width, s.y != 0.f ? r.height / s.y : r.height};
  Vector3 p = t->position();
  t->SetPosition({r.x + pivot.x * r.width, r.y + pivot.y * r.height, p.z});
}

bool UIElement::IsRaycastHit(Vector2 screenPoint) const {
  return raycastTarget && isActiveAndEnabled() && !IsDestroying() &&
         screenRect().Contains(screenPoint);
}

std::vector<UIRaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<UIRaycastResult> hits;
  World* w = World::Current();
  if (!w) return hits;
  // Hierarchy order is drawing order: walk it backwards so the last drawn comes first.
  w->ForEachListedBackwards<UIElement>(ListedKind::UIElement, [&](UIElement* e) {
    if (e->IsRaycastHit(screenPoint)) hits.push_back({e, e->gameObject(), e->sortingOrder});
    return true;
  });
  std::stable_sort(hits.begin(), hits.end(),
                   [](const UIRaycastResult& a, const UIRaycastResult& b) {
                     return a.sortingOrder > b.sortingOrder;
                   });
  return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (!World::Current()) return false;
  Vector2 at;
  if (pointerId < 0) {
    at = Vector2(Input::mousePosition());
  } else {
    bool found = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      if (t.fingerId == pointerId) {
        at = t.position;
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  bool hit = false;
  World::Get().ForEachListedBackwards<UIElement>(ListedKind::UIElement, [&](UIElement* e) {
    hit = e->IsRaycastHit(at);
    return !hit;
  });
  return hit;
}

}  // namespace engine
