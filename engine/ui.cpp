#include "engine/ui.h"

#include <algorithm>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/same_bits.h"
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

void UIElement::Start() {
  // The first cast in a room would otherwise work out the place of every element through its
  // whole chain of parents, in the frame of the first touch; an element that stays put keeps
  // it from here. Reading the place changes nothing: it is what the cast would work out.
  if (raycastTarget) static_cast<void>(screenRect());
}

bool UIElement::IsRaycastHit(Vector2 screenPoint) const {
  return raycastTarget && isActiveAndEnabled() && !IsDestroying() &&
         screenRect().Contains(screenPoint);
}

namespace {

// A raycast target as the last cast saw it, in the order the cast walked the elements.
struct Watched {
  const UIElement* element = nullptr;
  bool enabled = false;
  // Enabled, on an active object and not being destroyed: its rectangle decides whether the
  // point may hit it.
  bool candidate = false;
  Rect rect;
};

// The last cast: what it depended on and what it found. Every element that is no raycast target,
// disabled, on an inactive object, being destroyed or away from the point is passed over by any
// cast while none of that changes; the elements whose rectangle holds the point (`under`, the
// findable ones in walk order) are the only ones that can be hit, and are tested again whenever the
// cast is reused.
struct CastMemo {
  bool valid = false;
  uint64_t worldId = 0;
  uint64_t frame = 0;
  Vector2 point;
  uint64_t listedVersion = 0;
  uint64_t flagChanges = 0;
  uint64_t activityChanges = 0;
  uint64_t destroyRequests = 0;
  std::vector<Watched> watched;
  std::vector<UIElement*> under;
};

CastMemo& Memo() {
  static CastMemo* memo = [] {
    auto* m = new CastMemo;  // never destroyed: a cast may come during exit
    m->watched.reserve(64);
    m->under.reserve(8);
    return m;
  }();
  return *memo;
}

// Whether the memo still answers a cast at `point` in world `w`: the counters first, so that no
// element is read after the lists changed (a destroyed element leaves them).
bool MemoHolds(const CastMemo& m, World& w, Vector2 point) {
  if (!m.valid || m.worldId != w.Id() || m.frame != w.time().frameCount ||
      !SameBits(m.point, point) || m.flagChanges != RaycastTargetFlag::Changes() ||
      m.activityChanges != GameObject::ActivityChanges() ||
      m.destroyRequests != Object::DestroyRequests() || m.listedVersion != w.listedVersion())
    return false;
  for (const Watched& e : m.watched) {
    if (e.element->enabled() != e.enabled) return false;
    if (!e.candidate) continue;
    // The same rectangle holds the point or not as it did.
    if (!SameBits(e.element->screenRect(), e.rect)) return false;
  }
  return true;
}

// The hits among the elements under the point, topmost first.
void CollectHits(const std::vector<UIElement*>& under, Vector2 point,
                 std::vector<UIRaycastResult>& hits) {
  hits.clear();
  for (size_t i = 0; i < under.size(); ++i)  // by index: a widget's own test may cast again
    if (UIElement* e = under[i]; e->IsRaycastHit(point))
      hits.push_back({e, e->gameObject(), e->sortingOrder});
  // Higher sorting orders first, keeping the drawing order among equals: an insertion sort, as
  // stable as std::stable_sort but without its scratch buffer (a cast hits a handful).
  for (size_t i = 1; i < hits.size(); ++i) {
    const UIRaycastResult moving = hits[i];
    size_t j = i;
    for (; j > 0 && hits[j - 1].sortingOrder < moving.sortingOrder; --j) hits[j] = hits[j - 1];
    hits[j] = moving;
  }
}

// Casts afresh, keeping in the memo what the answer depends on.
void CastAfresh(World& w, Vector2 point) {
  CastMemo& m = Memo();
  m.valid = false;
  m.watched.clear();
  m.under.clear();
  // Read before the walk, which brings the lists up to date itself.
  m.listedVersion = w.listedVersion();
  // What the element alone tells of a hit, asked before the walk up its hierarchy: most listed
  // elements are no raycast target, disabled, on an inactive object or away from the point (a
  // widget's own test only narrows the element's). The rectangle is the dear part, worked out
  // through the whole chain of parents the first time: it is asked last. An element on an
  // inactive object is never found, and any change of activity casts afresh.
  auto mayBeHit = [&](const UIElement* e) {
    if (!e->raycastTarget) return false;
    Watched seen;
    seen.element = e;
    seen.enabled = e->enabled();
    seen.candidate = seen.enabled && !e->IsDestroying() && e->gameObject()->activeInHierarchy();
    bool inside = false;
    if (seen.candidate) {
      seen.rect = e->screenRect();
      inside = seen.rect.Contains(point);
    }
    m.watched.push_back(seen);
    return inside;
  };
  // Hierarchy order is drawing order: walk it backwards so the last drawn comes first.
  w.ForEachListedBackwards<UIElement>(ListedKind::UIElement, mayBeHit, [&](UIElement* e) {
    m.under.push_back(e);
    return true;
  });
  m.worldId = w.Id();
  m.frame = w.time().frameCount;
  m.point = point;
  m.flagChanges = RaycastTargetFlag::Changes();
  m.activityChanges = GameObject::ActivityChanges();
  m.destroyRequests = Object::DestroyRequests();
  m.valid = true;
}

// The elements that may be hit at `point`: the memo's, cast again unless it still holds.
const std::vector<UIElement*>& ElementsUnder(World& w, Vector2 point) {
  if (!MemoHolds(Memo(), w, point)) CastAfresh(w, point);
  return Memo().under;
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
  CollectHits(ElementsUnder(*w, screenPoint), screenPoint, hits);
}

bool EventSystem::IsPointOverGameObject(Vector2 screenPoint) {
  World* w = World::Current();
  if (!w) return false;
  const std::vector<UIElement*>& under = ElementsUnder(*w, screenPoint);
  for (size_t i = 0; i < under.size(); ++i)
    if (under[i]->IsRaycastHit(screenPoint)) return true;
  return false;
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
