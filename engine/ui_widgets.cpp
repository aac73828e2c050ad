#include "engine/ui_widgets.h"

#include <vector>

#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/transform.h"

namespace engine {

bool Graphic::IsRaycastHit(Vector2 screenPoint) const {
  if (!UIElement::IsRaycastHit(screenPoint)) return false;
  for (const Transform* t = transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return true;
}

bool PointerInputModule::DispatchPointerDown(int pointerId, Vector2 screenPoint) {
  std::vector<UIRaycastResult> hits = EventSystem::RaycastAll(screenPoint);
  if (hits.empty()) return false;
  // The handler is looked up from the topmost element towards the root.
  Ref<GameObject> top(hits.front().gameObject);
  for (Transform* t = top ? top->transform() : nullptr; t; t = t->parent()) {
    GameObject* go = t->gameObject();
    for (const auto& c : go->components()) {
      if (!c->isActiveAndEnabled() || c->IsDestroying()) continue;
      if (auto* handler = dynamic_cast<IPointerDownHandler*>(c.get())) {
        PointerEventData data{pointerId, screenPoint, go};
        handler->OnPointerDown(data);
        return true;
      }
    }
  }
  return false;
}

void PointerInputModule::Update() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Began) DispatchPointerDown(touch.fingerId, touch.position);
  }
}

}  // namespace engine
