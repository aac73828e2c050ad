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

namespace {

// What the element alone tells of a hit, asked before the walk up its hierarchy: most listed
// elements are no raycast target, disabled, or away from the point (a widget's own test only
// narrows the element's).
bool MayBeHit(const UIElement* e, Vector2 screenPoint) {
  return e->raycastTarget && e->enabled() && !e->IsDestroying() &&
         e->screenRect().Contains(screenPoint);
}

}  // namespace

std::vector<UIRaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<UIRaycastResult> hits;
  RaycastAll(screenPoint, hits);
  return hits;
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<UIRaycastResult>& hits) {
  hits.clear();
  World* w = World::Current();
  if (!w) return;
  // Hierarchy order is drawing order: walk it backwards so the last drawn comes first.
  auto mayBeHit = [screenPoint](const UIElement* e) { return MayBeHit(e, screenPoint); };
  w->ForEachListedBackwards<UIElement>(ListedKind::UIElement, mayBeHit, [&](UIElement* e) {
    if (e->IsRaycastHit(screenPoint)) hits.push_back({e, e->gameObject(), e->sortingOrder});
    return true;
  });
  // Higher sorting orders first, keeping the drawing order among equals: an insertion sort, as
  // stable as std::stable_sort but without its scratch buffer (a cast hits a handful).
  for (size_t i = 1; i < hits.size(); ++i) {
    const UIRaycastResult moving = hits[i];
    size_t j = i;
    for (; j > 0 && hits[j - 1].sortingOrder < moving.sortingOrder; --j) hits[j] = hits[j - 1];
    hits[j] = moving;
  }
}

bool EventSystem::IsPointOverGameObject(Vector2 screenPoint) {
  World* w = World::Current();
  if (!w) return false;
  bool hit = false;
  auto mayBeHit = [screenPoint](const UIElement* e) { return MayBeHit(e, screenPoint); };
  w->ForEachListedBackwards<UIElement>(ListedKind::UIElement, mayBeHit, [&](UIElement* e) {
    hit = e->IsRaycastHit(screenPoint);
    return !hit;
  });
  return hit;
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
  return IsPointOverGameObject(at);
}

}  // namespace engine
