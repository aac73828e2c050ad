// The user-interface element model, headless: elements are screen rectangles on scene objects
// (an overlay canvas, one world unit per pixel), placed by their object's world position and
// scale. The event system ray-casts a screen point against every raycast target and answers the
// hits topmost first; the pointer-over test asks whether that list is empty.
//
//   auto* panel = go->AddComponent<engine::UIElement>();
//   panel->SetScreenRect({0, 0, 400, 200});
//   if (engine::EventSystem::IsPointerOverGameObject(0)) return;  // finger 0 is over the UI
//
// Widgets (labels, images, ...) derive from UIElement and may refine IsRaycastHit.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// An axis-aligned rectangle: x, y is the corner with the smallest coordinates.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Edges included.
  bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
  }
  bool operator==(const Rect&) const = default;
};

// Whether ray casts see an element: a bool to read and write, whose every change is counted so
// that a ray cast kept from earlier can tell it still holds. It also keeps the element among the
// cast's candidates (engine/ui.cpp) while it is on and the element's enable hook has run and its
// disable hook has not.
class RaycastTargetFlag {
 public:
  constexpr RaycastTargetFlag(bool on) : on_(on) {}  // NOLINT: reads and writes as a bool
  // A flag belongs to its element: copies would leave the candidates behind.
  RaycastTargetFlag(const RaycastTargetFlag&) = delete;
  ~RaycastTargetFlag() {
    if (Candidate()) NoteCandidate(this, false);
  }
  RaycastTargetFlag& operator=(bool on) {
    if (on != on_) {
      on_ = on;
      ++changes_;
      if (enabledIn_) NoteCandidate(this, on);
    }
    return *this;
  }
  RaycastTargetFlag& operator=(const RaycastTargetFlag& other) { return *this = other.on_; }
  operator bool() const { return on_; }  // NOLINT: reads as a bool
  // Counts the changes of any element's flag: while it stays the same, every flag is as it was.
  static uint64_t Changes() { return changes_; }

 private:
  friend class UIElement;
  bool Candidate() const { return on_ && enabledIn_; }
  // The element's enable hook is run (true) or its disable hook is (false).
  void SetEnabledIn(bool in) {
    if (in == enabledIn_) return;
    enabledIn_ = in;
    if (on_) NoteCandidate(this, in);
  }
  // Adds the flag to the candidates or takes it out (engine/ui.cpp).
  static void NoteCandidate(const RaycastTargetFlag* flag, bool candidate);

  bool on_;
  bool enabledIn_ = false;
  static inline uint64_t changes_ = 0;
};

class UIElement : public Component {
 public:
  UIElement() { ListAs(ListedKind::UIElement); }
  // Size in pixels before the object's scale, and the point of the rectangle (0..1 on each
  // axis) that sits at the object's position.
  Vector2 size;
  Vector2 pivot{0.5f, 0.5f};
  // Whether ray casts (and so the pointer-over test) see this element.
  RaycastTargetFlag raycastTarget = true;
  // Elements with a higher order lie on top; within one order, later in the hierarchy is on top.
  int sortingOrder = 0;

  // The rectangle on screen, from the object's world position and scale.
  Rect screenRect() const;
  // Moves the object and sizes the element so that screenRect() is `r`.
  void SetScreenRect(Rect r);

  // Whether a ray cast at `screenPoint` hits this element: a raycast target, enabled, on an
  // active object, and the point inside the rectangle.
  virtual bool IsRaycastHit(Vector2 screenPoint) const;

 protected:
  void Start() override;

 private:
  // The world's note that the element's enable hook is run (true) or its disable hook is (false),
  // whatever a derived class's own hooks do: it keeps the element among the cast's candidates.
  static void EnableHookRuns(Component* element, bool enabled);
  static const bool enableHookInstalled_;
};

template <>
struct ComponentKindOf<UIElement> : KindIs<ComponentKind::UIElement> {};

struct UIRaycastResult {
  UIElement* element = nullptr;  // for use in the frame of the cast
  GameObject* gameObject = nullptr;
  int sortingOrder = 0;
};

// The interface event system. The pointer input module and the touch router each ask about the
// same touch in a frame: a cast is kept and answered again while nothing it depends on changed
// (the elements listed, their flags, their rectangles, the activity or destruction of any
// object), the elements it found under the point being tested afresh each time.
class EventSystem {
 public:
  static constexpr int MousePointerId = -1;

  // Every element hit at `screenPoint`, topmost first.
  static std::vector<UIRaycastResult> RaycastAll(Vector2 screenPoint);
  // The same into `hits` (emptied first), so a caller that casts every press can keep the storage.
  static void RaycastAll(Vector2 screenPoint, std::vector<UIRaycastResult>& hits);
  // Whether any element is hit at `screenPoint` (RaycastAll would answer something).
  static bool IsPointOverGameObject(Vector2 screenPoint);
  // Whether the pointer lies over an element: -1 is the mouse, 0 and up the touch with that
  // finger id (false when that finger is not on the screen).
  static bool IsPointerOverGameObject(int pointerId = MousePointerId);
};

}  // namespace engine
