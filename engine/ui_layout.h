// A layout rectangle as layout code reads and writes it: its anchored position and its width.
// Every element's anchors sit at its parent's position in this model, so the anchored position is
// the object's local position (x and y; z is left alone), and the width is the element's size
// across before scaling.
//
//   engine::UILayout::SetAnchoredX(*handle, 200.f);
//   engine::UILayout::SetWidth(*mask, 320.f);  // the height stays
#pragma once

#include "engine/math.h"
#include "engine/transform.h"
#include "engine/ui.h"

namespace engine::UILayout {

inline Vector2 AnchoredPosition(const UIElement& rect) {
  return Vector2(rect.transform()->localPosition());
}
inline void SetAnchoredPosition(UIElement& rect, Vector2 position) {
  Vector3 p = rect.transform()->localPosition();
  rect.transform()->SetLocalPosition({position.x, position.y, p.z});
}
inline float AnchoredX(const UIElement& rect) { return AnchoredPosition(rect).x; }
inline void SetAnchoredX(UIElement& rect, float x) {
  SetAnchoredPosition(rect, {x, AnchoredPosition(rect).y});
}

inline float Width(const UIElement& rect) { return rect.size.x; }
inline void SetWidth(UIElement& rect, float width) { rect.size.x = width; }

}  // namespace engine::UILayout
