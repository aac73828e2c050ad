#include "core/alpha_group.h"

#include <memory>

#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/text3d.h"
#include "engine/ui_widgets.h"

void AlphaGroup::SetAlpha(float value) {
  alpha = engine::Mathf::Clamp01(value);
  engine::GameObject* go = gameObject();
  if (!go) return;
  // The object may be inactive (alpha 0): its children are reached all the same.
  for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) {
    // 3D text keeps its colour on itself rather than in a material.
    if (auto* text = dynamic_cast<engine::Text3D*>(r)) {
      engine::Color c = text->color();
      c.a = alpha;
      text->SetColor(c);
      continue;
    }
    std::shared_ptr<engine::Material> m = r->sharedMaterial();
    if (!m || !m->HasColor("_Color")) continue;
    std::shared_ptr<engine::Material> own = r->material();
    engine::Color c = own->GetColor("_Color");
    c.a = alpha;
    own->SetColor("_Color", c);
  }
  for (engine::Graphic* g : go->GetComponentsInChildren<engine::Graphic>(true)) g->SetAlpha(alpha);
  bool wantActive = alpha > 0.f;
  if (go->activeSelf() != wantActive) go->SetActive(wantActive);
}
