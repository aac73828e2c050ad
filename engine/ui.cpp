#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/same_bits.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

// A rectangle of `size` whose pivot sits at p, scaled by s. A negative scale mirrors the
// rectangle; its corners are kept in order.
Rect PlacedRect(Vector2 size, Vector2 pivot, Vector3 p, Vector3 s) {
  const float w = size.x * s.x, h = size.y * s.y;
  Rect r{p.x - pivot.x * w, p.y - pivot.y * h, w, h};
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

}  // namespace

Rect UIElement::screenRect() const {
  const Transform* t = transform();
  return PlacedRect(size, pivot, t->position(), t->lossyScale());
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

// The raycast targets whose enable hook has run and whose disable hook has not since, of every
// world, kept by their flags: a superset of the elements a cast can hit while no object is being
// built or woken (until then an element may be active and enabled with its enable hook still to
// come). A cast walks the listed elements in their order and passes every other one by without
// reading it. An open-addressing set of the flags' addresses, probed linearly, with removals
// shifting later entries back; its storage only grows, so it allocates only past its largest size.
class Candidates {
 public:
  static Candidates& Get() {
    static Candidates* set = new Candidates;  // never destroyed: flags go during exit
    return *set;
  }
  // A look-up into the set as it stands, for a walk that changes nothing in it.
  class Probe {
   public:
    explicit Probe(const Candidates& set)
        : slots_(set.slots_.data()), mask_(set.mask_), shift_(set.shift_) {}
    bool Contains(const void* key) const {
      for (size_t i = Home(key, shift_);; i = (i + 1) & mask_) {
        const void* at = slots_[i];
        if (at == key) return true;
        if (!at) return false;
      }
    }

   private:
    const void* const* slots_;
    size_t mask_;
    unsigned shift_;
  };
  void Insert(const void* key) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    for (; slots_[i]; i = (i + 1) & mask_)
      if (slots_[i] == key) return;
    slots_[i] = key;
    ++count_;
    ++changes_;
  }
  void Erase(const void* key) {
    size_t i = Home(key);
    for (; slots_[i] != key; i = (i + 1) & mask_)
      if (!slots_[i]) return;
    --count_;
    ++changes_;
    // Later entries of the run move back into the hole unless their home lies after it.
    for (size_t j = (i + 1) & mask_; slots_[j]; j = (j + 1) & mask_) {
      const size_t home = Home(slots_[j]);
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = nullptr;
  }
  // Counts the changes of the set: while it reads the same, the set holds the same flags.
  uint64_t changes() const { return changes_; }

 private:
  Candidates() : slots_(256, nullptr), mask_(255), shift_(64 - 8) {}
  // The high bits of a multiplicative hash: they mix every bit of the address.
  static size_t Home(const void* key, unsigned shift) {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> shift);
  }
  size_t Home(const void* key) const { return Home(key, shift_); }
  void Grow() {
    std::vector<const void*> old(slots_.size() * 2, nullptr);
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    --shift_;
    count_ = 0;
    for (const void* key : old)
      if (key) {
        size_t i = Home(key);
        while (slots_[i]) i = (i + 1) & mask_;
        slots_[i] = key;
        ++count_;
      }
  }

  std::vector<const void*> slots_;
  size_t mask_;
  unsigned shift_;  // 64 less the bits of the slot count
  size_t count_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace

void RaycastTargetFlag::NoteCandidate(const RaycastTargetFlag* flag, bool candidate) {
  if (candidate)
    Candidates::Get().Insert(flag);
  else
    Candidates::Get().Erase(flag);
}

void UIElement::EnableHookRuns(Component* element, bool enabled) {
  static_cast<UIElement*>(element)->raycastTarget.SetEnabledIn(enabled);
}

const bool UIElement::enableHookInstalled_ =
    (World::SetListedEnableHook(ListedKind::UIElement, &UIElement::EnableHookRuns), true);

namespace {

// Whether a level leaves the points it carries unturned: the identity, whatever the signs of its
// zero axis (compared as bits: a cast asks this of every level of every chain).
bool Unturned(const Quaternion& q) {
  uint32_t x, y, z, w;
  std::memcpy(&x, &q.x, sizeof x);
  std::memcpy(&y, &q.y, sizeof y);
  std::memcpy(&z, &q.z, sizeof z);
  std::memcpy(&w, &q.w, sizeof w);
  constexpr uint32_t kOne = 0x3f800000u;
  return ((x | y | z) << 1) == 0 && w == kOne;
}

// The chain above the elements a cast reads, gathered once for all the children of one parent
// (nothing moves during a cast).
struct ParentChain {
  static constexpr int kGathered = 16;
  const Transform* parent = nullptr;
  bool gathered = false;  // whether `parent` is the one below
  bool unturned = false;  // every level, up to the root; false too when deeper than kGathered
  int n = 0;
  const Transform* levels[kGathered];
  Vector3 scale;  // the parent's world scale, by the sums of lossyScale()

  // Gathers the chain above `self` unless it is the one gathered last.
  void For(const Transform& self) {
    if (!gathered || parent != self.parent()) Gather(self.parent());
  }

  void Gather(const Transform* p) {
    parent = p;
    gathered = true;
    unturned = true;
    n = 0;
    for (const Transform* t = p; t; t = t->parent()) {
      if (n == kGathered || !Unturned(t->localRotation())) {
        unturned = false;
        return;
      }
      levels[n++] = t;
    }
    if (n == 0) return;
    scale = levels[n - 1]->localScale();
    for (int i = n - 2; i >= 0; --i) scale = Vector3::Scale(scale, levels[i]->localScale());
  }
};

// The element's rectangle as far as holding a point goes: the values of screenRect(), but
// without working out (and keeping) the object's place through the chain. A place not known
// since the chain last moved is otherwise found by turning the point at every level, and most
// interface chains are not turned at all: a turn by the identity gives every finite value back
// (a zero may change sign), so an unturned chain is summed axis by axis, level by level, in the
// order of the chain's own sums, and gives the same values. A value that is no longer finite
// stays so, so a finite place means every level turned finite values. A turned or very deep
// chain, or one that is not finite, takes screenRect() itself.
Rect CastRect(const UIElement& e, ParentChain& above) {
  const Transform* self = e.transform();
  // A place already known is read as it stands.
  if (self->placementKnown()) return e.screenRect();
  above.For(*self);
  if (!above.unturned) return e.screenRect();
  // The place: from the parent up, as the chain carries a point into the world.
  Vector3 p = self->localPosition();
  for (int i = 0; i < above.n; ++i) {
    const Vector3 s = above.levels[i]->localScale(), o = above.levels[i]->localPosition();
    p = {p.x * s.x + o.x, p.y * s.y + o.y, p.z * s.z + o.z};
  }
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return e.screenRect();
  const Vector3 s =
      above.n > 0 ? Vector3::Scale(above.scale, self->localScale()) : self->localScale();
  return PlacedRect(e.size, e.pivot, p, s);
}

// activeInHierarchy(), through the parent's: siblings ask their parent's answer, which it keeps.
bool ActiveInHierarchy(const GameObject& go) {
  if (!go.activeSelf()) return false;
  const Transform* parent = go.transform()->parent();
  return !parent || parent->gameObject()->activeInHierarchy();
}

// chainChangeStamp() of transforms in turn, the walk above shared by children of one parent.
struct ParentStamp {
  const Transform* parent = nullptr;
  bool known = false;
  uint64_t stamp = 0;
  uint64_t ChainStampOf(const Transform& self) {
    if (!known || parent != self.parent()) {
      parent = self.parent();
      known = true;
      stamp = parent ? parent->chainChangeStamp() : 0;
    }
    return std::max(self.changeStamp(), stamp);
  }
};

// A raycast target on an active object, not being destroyed, as the last cast saw it, in the
// order the cast walked the elements. Enabled, its rectangle decides whether the point may hit
// it, and stays the same while its size, pivot and chain do.
struct Watched {
  const UIElement* element = nullptr;
  bool enabled = false;
  uint64_t chainStamp = 0;
  Vector2 size;
  Vector2 pivot;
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
  uint64_t candidateChanges = 0;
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
      m.destroyRequests != Object::DestroyRequests() ||
      m.candidateChanges != Candidates::Get().changes() || w.activating() ||
      m.listedVersion != w.listedVersion())
    return false;
  ParentStamp stamps;
  for (const Watched& e : m.watched) {
    if (e.element->enabled() != e.enabled) return false;
    if (!e.enabled) continue;
    // The same rectangle holds the point or not as it did.
    if (stamps.ChainStampOf(*e.element->transform()) != e.chainStamp ||
        !SameBits(e.element->size, e.size) || !SameBits(e.element->pivot, e.pivot))
      return false;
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
  // elements are no raycast target, on an inactive object, disabled or away from the point (a
  // widget's own test only narrows the element's). The rectangle is the dear part, summed
  // through the whole chain of parents: it is asked last. An element on an inactive object or
  // being destroyed is never found, whatever else changes, until an activity changes or more is
  // destroyed, which casts afresh: the memo keeps nothing of it.
  ParentChain above;
  ParentStamp stamps;
  auto watch = [&](const UIElement* e) {
    Watched& seen = m.watched.emplace_back();
    seen.element = e;
    seen.enabled = e->enabled();
    if (!seen.enabled) return false;
    seen.chainStamp = stamps.ChainStampOf(*e->transform());
    seen.size = e->size;
    seen.pivot = e->pivot;
    return CastRect(*e, above).Contains(point);
  };
  auto found = [&](UIElement* e) {
    m.under.push_back(e);
    return true;
  };
  // Hierarchy order is drawing order: walk it backwards so the last drawn comes first.
  if (w.activating()) {
    w.ForEachListedBackwards<UIElement>(
        ListedKind::UIElement,
        [&](const UIElement* e) {
          return e->raycastTarget && !e->IsDestroying() && ActiveInHierarchy(*e->gameObject()) &&
                 watch(e);
        },
        found);
  } else {
    // Only candidates can be hit. A candidate is a raycast target, and active unless its disable
    // hook is under way, which the walk's own test of the hierarchy answers (a candidate on an
    // inactive object is watched too, which costs nothing but the look).
    const Candidates::Probe candidates(Candidates::Get());
    w.ForEachListedBackwards<UIElement>(
        ListedKind::UIElement,
        [&](const UIElement* e) {
          return candidates.Contains(&e->raycastTarget) && !e->IsDestroying() && watch(e);
        },
        found);
  }
  m.worldId = w.Id();
  m.frame = w.time().frameCount;
  m.point = point;
  m.flagChanges = RaycastTargetFlag::Changes();
  m.activityChanges = GameObject::ActivityChanges();
  m.destroyRequests = Object::DestroyRequests();
  m.candidateChanges = Candidates::Get().changes();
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
