// Interface widgets on top of the element model: coloured graphics (images and rich-text
// labels), canvas groups that fade and block a whole subtree, pointer-down handlers that the
// pointer input module calls for the topmost element under a new touch, pointer-click handlers
// it calls when a touch goes down and comes up on the same element, and the button that turns a
// click into its bound callbacks.
//
//   auto* label = go->AddComponent<engine::Label>();
//   label->text = "x2";
//   label->SetAlpha(0.5f);
//   class Door : public engine::Component, public engine::IPointerDownHandler {
//     void OnPointerDown(const engine::PointerEventData& e) override;
//   };
//   auto* play = go->AddComponent<engine::Button>();
//   play->onClick.Add(this, &StartScreen::OnPlayPressed);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

// A font of the rich-text labels; only its identity matters headless.
struct FontAsset {
  std::string name;
};
using FontAssetPtr = std::shared_ptr<const FontAsset>;

// An element that draws with a colour.
class Graphic : public UIElement {
 public:
  Graphic() { MarkKind(ComponentKind::Graphic); }
  Color color = Color::white();
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Also blocked by a canvas group above it that does not block ray casts.
  bool IsRaycastHit(Vector2 screenPoint) const override;
};

class Image : public Graphic {
 public:
  Image() { MarkKind(ComponentKind::Image); }
  float fillAmount = 1.f;  // 0..1, for filled images
};

// A text label; rich-text tags are kept in the text as written.
class Label : public Graphic {
 public:
  Label() { MarkKind(ComponentKind::Label); }
  std::string text;
  bool richText = true;
  FontAssetPtr font;
};

template <>
struct ComponentKindOf<Graphic> : KindIs<ComponentKind::Graphic> {};
template <>
struct ComponentKindOf<Image> : KindIs<ComponentKind::Image> {};
template <>
struct ComponentKindOf<Label> : KindIs<ComponentKind::Label> {};

// One opacity for an interface subtree, and whether the subtree takes pointer input.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;

 protected:
  bool TakesPartInFrames() const override { return false; }
};

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;
  GameObject* pointerPress = nullptr;  // the object whose handler was called, this frame only
};

// Implemented by components that react when a touch goes down on their element (or on an
// element below them in the hierarchy).
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Implemented by components that react to a click: a touch that went down on their element (or
// on an element below them in the hierarchy) and came up on it again.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

// An interface button: a click while it is interactable raises onClick, whose handlers the scene
// binds. It needs a raycast-target element (an image) on its object or below it to be hit.
class Button : public Component, public IPointerClickHandler {
 public:
  bool interactable = true;
  Event<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
};

// Put once in the interface scene: every frame, each touch that began is cast against the
// elements, and the first enabled pointer-down handler on the topmost hit or its parents is
// called; a touch that ends over the object whose click handler it went down on clicks it.
class PointerInputModule : public Component {
 public:
  PointerInputModule();
  // Dispatches one press at a screen point; answers whether a handler was called.
  static bool DispatchPointerDown(int pointerId, Vector2 screenPoint);
  // The object of the first enabled click handler on the topmost hit at the point or its
  // parents; none when there is none.
  static GameObject* FindClickTarget(Vector2 screenPoint);
  // Calls the first enabled click handler of the object; answers whether one was called.
  static bool DispatchPointerClick(GameObject* target, int pointerId, Vector2 screenPoint);

 protected:
  void Update() override;

 private:
  // The click target each finger went down on (a few fingers at most).
  struct Pressed {
    int fingerId = 0;
    Ref<GameObject> downOn;
  };
  std::vector<Pressed> pressed_;
  std::vector<UIRaycastResult> hits_;  // kept between presses for its storage
};

}  // namespace engine
