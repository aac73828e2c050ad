// The effect pool follows the main camera, so effects sound from where the child looks.
#include "engine/transform.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"

void AudioManager::FollowMainCamera() {
  if (!CameraManager::Exists()) return;
  const CMCamera* camera = CameraManager::GetCamera(CameraManager::DEFAULT_CAMERA);
  if (!camera) return;
  const engine::Transform* view = camera->transform();
  transform()->SetPosition(view->position() + view->forward() * (3.f * SFX_CLUSTER_DISTANCE));
}
