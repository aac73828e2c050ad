#include "activities/pie_indicator.h"

#include <memory>

#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/render.h"

namespace {

std::shared_ptr<engine::Material> MaterialOf(engine::Renderer* r) {
  return r ? r->material() : nullptr;
}

}  // namespace

void PieIndicator::Awake() { Init(); }

void PieIndicator::Init() {
  if (hasDoneInit) return;
  hasDoneInit = true;
  renderer = engine::Ref<engine::Renderer>(GetComponent<engine::Renderer>());
  if (auto mat = MaterialOf(renderer.get())) engine::Color::RGBToHSV(mat->color(), h, s, v);
  gameObject()->SetActive(false);
}

void PieIndicator::Show() {
  Init();
  if (visible) return;
  visible = true;
  gameObject()->SetActive(true);
  SetAlpha(displayAlpha);
  Invoke("Pulse", PULSE_INTERVAL, &PieIndicator::Pulse);
}

void PieIndicator::Hide() {
  visible = false;
  gameObject()->SetActive(false);
  ClearAlpha();
  StopPulse();
}

// The ring's hidden slices are hidden again many times a task. The material's stamp tells when
// the slice is as this left it: then the alpha is 0 and writing it again would change nothing.
// Any other writer (a show, a pulse, a colouring, a new material) leaves another stamp or
// another material, and the alpha is written.
void PieIndicator::ClearAlpha() {
  engine::Renderer* r = renderer.get();
  if (!r) return;
  // Read without asking for the material, which would first copy one that is not the
  // renderer's own; a copy still to be made is made by the write.
  const auto& slots = r->sharedMaterials();
  if (clearedMaterial_ && r->ownsMaterial() && slots.front() == clearedMaterial_ &&
      clearedMaterial_->stamp() == clearedStamp_)
    return;
  SetAlpha(0.f);
  clearedMaterial_ = r->sharedMaterial();
  clearedStamp_ = clearedMaterial_ ? clearedMaterial_->stamp() : 0;
}

void PieIndicator::SetColored(bool colored, bool pulse) {
  if (isColored == colored) return;
  isColored = colored;
  StopPulse();
  auto mat = MaterialOf(renderer.get());
  if (!colored) {
    if (mat) mat->SetColor(engine::Color(0.f, 0.f, 0.f, DISCOLORED_ALPHA));
    return;
  }
  if (mat) {
    engine::Color c = engine::Color::HSVToRGB(h, s, v);
    c.a = displayAlpha;
    mat->SetColor(c);
  }
  if (pulse) Invoke("Pulse", PULSE_INTERVAL, &PieIndicator::Pulse);
}

void PieIndicator::SetAlpha(float alpha) {
  auto mat = MaterialOf(renderer.get());
  if (!mat) return;
  engine::Color c = mat->color();
  c.a = engine::Mathf::Clamp01(alpha);
  mat->SetColor(c);
}

void PieIndicator::StopPulse() {
  CancelInvoke();
  StopAllCoroutines();
}

void PieIndicator::Pulse() {
  // A hidden slice has nothing to pulse (and no routine can run on it).
  if (!gameObject()->activeInHierarchy()) return;
  const int c = pulseCounter++;
  const bool down = c % 2 == 0;
  // The interpolation is this component's own routine and ends with it, so its steps can only
  // come while the slice lives; a plain `this` also keeps the callback inside std::function's
  // small buffer (a handle would cost a heap allocation on every pulse of a steady frame).
  MonobehavioursExtensions::Interpolate(
      this, PULSE_SPEED, [this](float value, bool finished) { OnPulse(value, finished); },
      down ? displayAlpha : PULSE_ALPHA, down ? PULSE_ALPHA : displayAlpha, Interpolator::Smooth);
}

void PieIndicator::OnPulse(float progress, bool finished) {
  SetAlpha(progress);
  if (!finished) return;
  if (pulseCounter < PULSE_TIMES) {
    Pulse();
    return;
  }
  pulseCounter = 0;
  Invoke("Pulse", PULSE_INTERVAL, &PieIndicator::Pulse);
}
