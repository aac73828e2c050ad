/*
 * Blends local position and rectangle size by one progress value.
 */
#include "ui/rect_trans_resize_in.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"

void RectTransResizeIn::EnsureRectTrans() {
  if (lookedUp_) return;
  // Set before the lookup, so a failure is not retried or logged on every step.
  lookedUp_ = true;
  rectTrans = GetComponent<engine::UIElement>();
  // Without a rectangle the run keeps its timing and callbacks but changes nothing.
  if (!rectTrans)
    engine::Log::Error("RectTransResizeIn: Object [" + gameObject()->name() +
                       "] has no layout rectangle.");
}

void RectTransResizeIn::SetProgress(float p) {
  EnsureRectTrans();
  engine::UIElement* rect = rectTrans.get();
  if (!rect) return;
  // Unclamped, so easing may overshoot: size 100 to 200 at p = 1.1 gives 210.
  transform()->SetLocalPosition(engine::Vector3::LerpUnclamped(outPosition, inPosition, p));
  rect->size = engine::Vector2::LerpUnclamped(outSize, inSize, p);
}
