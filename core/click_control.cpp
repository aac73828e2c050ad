/*
 * On a frame with a press, casts a ray from the main camera through the pointer and raises
 * clickedEvent if it hits this object.
 */
#include "core/click_control.h"

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"

engine::HandlerId ClickControl::AddCallback(const engine::Object* owner,
                                            std::function<void()> onClicked) {
  return clickedEvent.Add(owner, std::move(onClicked));
}

void ClickControl::RemoveCallback(engine::HandlerId id) { clickedEvent.Remove(id); }

void ClickControl::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::Log::Warning("ClickControl: No main camera to cast the click from");
    return;
  }
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit))
    return;
  // The transforms must be identical, so a hit that reports a child's transform raises nothing.
  if (hit.transform == transform() && !clickedEvent.Empty()) clickedEvent.Raise();
}
