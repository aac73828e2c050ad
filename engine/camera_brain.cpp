/*
 * Picks the live virtual camera afresh in each LateUpdate and copies its world pose, and its field
 * of view if the object has a Camera.
 */
#include "engine/camera_brain.h"

#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/world.h"

namespace engine {

VirtualCamera* CameraBrain::LiveVirtualCamera() {
  VirtualCamera* live = nullptr;
  // Strictly greater, so priorities 10, 20, 20 pick the second camera.
  for (VirtualCamera* v : World::Get().FindObjectsOfType<VirtualCamera>())
    if (v->isActiveAndEnabled() && (!live || v->priority > live->priority)) live = v;
  return live;
}

void CameraBrain::LateUpdate() {
  VirtualCamera* live = LiveVirtualCamera();
  if (!live) return;
  Transform* self = transform();
  self->SetPosition(live->transform()->position());
  self->SetRotation(live->transform()->rotation());
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = live->fieldOfView;
}

}  // namespace engine
