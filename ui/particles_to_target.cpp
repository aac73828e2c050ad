/*
 * Finds the flight's goal by projecting the target through its own camera and back into the world
 * through the burst's camera.
 */
#include "ui/particles_to_target.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/transform.h"

void ParticlesToTarget::MoveObject() {
  // All lookups come before Launch, so a failed one leaves a running flight untouched.
  engine::Camera* camera = ComponentProvider::GetCameraByTag(cameraTag);
  if (!camera) {
    engine::Log::Error("Camera with tag " + cameraTag + " not found");
    return;
  }
  engine::Camera* targetCamera = ComponentProvider::GetCameraByTag(targetCameraTag);
  if (!targetCamera) {
    engine::Log::Error("Camera with tag " + targetCameraTag + " not found");
    return;
  }
  engine::GameObject* goalObject = target.get();
  if (!goalObject) {
    engine::Log::Error("ParticlesToTarget: No target set on [" + gameObject()->name() + "]");
    return;
  }
  // Launch calls this once, after moving the burst back to its start, so the conversion sees the
  // object there.
  Launch([this, camera, targetCamera, goalObject] {
    engine::Vector3 seen = targetCamera->WorldToScreenPoint(goalObject->transform()->position());
    return GameObjectExtensions::GetScreenToWorldPosition(gameObject(), camera,
                                                          engine::Vector2(seen.x, seen.y));
  });
}
