// The effect pool follows the main camera, so effects sound from where the child looks.
#include "engine/transform.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"

void AudioManager::FollowMainCamera() {
  if (!CameraManager::Exists()) return;
  const CMCamera* camera = CameraManager::MainCamera();
  if (!camera) return;
  const engine::Transform* view = camera->transform();
  engine::Transform* own = transform();
  // Neither the camera nor the service moved since the last follow: the same sums would give
  // the same place. (A transform made anew is stamped later than any pose read before.)
  if (view == followedView_ && view->chainChangeStamp() == followedViewStamp_ &&
      own->chainChangeStamp() == followedOwnStamp_)
    return;
  own->SetPosition(view->position() + view->forward() * (3.f * SFX_CLUSTER_DISTANCE));
  followedView_ = view;
  followedViewStamp_ = view->chainChangeStamp();
  followedOwnStamp_ = own->chainChangeStamp();
}
